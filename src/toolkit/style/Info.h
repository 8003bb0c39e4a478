// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts of the info view. An element takes part when its component properties carry both a
// title (under title_property) and a description (under message_property); descriptions without a
// title of their own here are paired with another text of the element, such as a settings row's
// own row text.
namespace qoru::vael::ui::spec::info {

// Supplies the help texts of the info view, plus the two property names that link them to
// elements. An element is given its title and description as component properties under those
// names, and the view finds them by the same names. The texts are constexpr arrays, so they need
// no run-time initialisation and can be used at any point of start-up. Many descriptions name
// buttons, colours or other features, and have to be reworded when those change.
inline constexpr char title_property[] = "infoTitle";
// Property names are case-sensitive, so set and read them through these constants instead of
// retyping the strings.
inline constexpr char message_property[] = "infoMessage";

// This pair describes the info view itself rather than an element under the mouse.
inline constexpr char default_title[] = "Info View";
inline constexpr char default_info[]
    = "The Info View provides a brief description of the user interface element that the mouse is currently "
      "over. To save screen space, fold in the Info View by clicking its header.";

inline constexpr char detail_title[] = "Detail View";
// Adjacent literals are joined with nothing between them, so each piece but the last ends in a
// space. Keep that when rewrapping the text, or two words run together.
inline constexpr char detail_info[] = "Shows an effect or the amplifier from the signal chain in detail. "
                                      "Adjust parameters by dragging the knobs "
                                      "up and down, or double-click to manually enter a value. For effects, "
                                      "click on the bottom button to bypass "
                                      "the effect.";

inline constexpr char swap_amp_title[] = "Swap Amplifier";
// Worded for the amplifier model, while swap_effect_info covers effects; the detail view's swap
// button has a matching pair of texts in DetailView.h.
inline constexpr char swap_amp_info[]
    = "Click here to change the amplifier model for the currently loaded preset.";

inline constexpr char swap_effect_title[] = "Swap Effect";
inline constexpr char swap_effect_info[]
    = "Click here to change the selected effect model for the currently loaded preset.";

inline constexpr char stomp_title[] = "Stompbox Category";
// The stompbox, modulation, delay, reverb and EQ descriptions share one pattern and differ in
// little more than the category's name. A change to what a click or a right-click does has to be
// made in all five.
inline constexpr char stomp_info[] = "Click here to load the detail view for the stompbox style effect from "
                                     "the current preset. Right-click to "
                                     "view a menu of performable actions.";

inline constexpr char mod_title[] = "Modulation Category";
inline constexpr char mod_info[] = "Click here to load the detail view for the modulation effect from the "
                                   "current preset. Right-click to view "
                                   "a menu of performable actions.";

inline constexpr char delay_title[] = "Delay Category";
inline constexpr char delay_info[] = "Click here to load the detail view for the delay effect from the "
                                     "current preset. Right-click to view a "
                                     "menu of performable actions.";

inline constexpr char reverb_title[] = "Reverb Category";
inline constexpr char reverb_info[] = "Click here to load the detail view for the reverb effect from the "
                                      "current preset. Right-click to view a "
                                      "menu of performable actions.";

inline constexpr char eq_title[] = "EQ Category";
inline constexpr char eq_info[] = "Click here to load the detail view for the EQ effect from the current "
                                  "preset. Right-click to view a menu "
                                  "of performable actions.";

inline constexpr char preset_header_title[] = "Preset Header";
// The three colours named here are clean_preset_color, dirty_preset_color and
// auditioning_preset_color in Header.h. The grey factory_preset_color is not explained in this
// text.
inline constexpr char preset_header_info[]
    = "Shows the currently loaded preset name and slot number for the connected amplifier. Blue: A clean, "
      "unchanged preset. Red: A changed preset. Green: A temporarily auditioned preset.";

inline constexpr char audition_title[] = "Audition";
// Depends on the Auto-Audition setting described by auto_audition_info; the two texts have to
// agree on when auditioning happens by itself.
inline constexpr char audition_info[] = "Temporarily auditions the selected preset onto the connected "
                                        "amplifier. Always engaged when Auto-Audition "
                                        "is on.";

inline constexpr char up_button_title[] = "Previous Preset";
// Up means previous and down means next, both within the list selected in the browser and not
// across all lists.
inline constexpr char up_button_info[]
    = "Changes to the previous preset in the currently selected preset list.";

inline constexpr char down_button_title[] = "Next Preset";
inline constexpr char down_button_info[]
    = "Changes to the next preset in the currently selected preset list.";

inline constexpr char back_button_title[] = "Back";
inline constexpr char back_button_info[] = "Click here to exit the detail view.";

inline constexpr char settings_button_title[] = "More Options";
inline constexpr char settings_button_info[]
    = "Click here to view additional options for the currently loaded preset.";

inline constexpr char save_button_title[] = "Save";
// Save is described for the loaded preset and Save As for an auditioned one that may go to any
// slot, so the two texts are not interchangeable.
inline constexpr char save_button_info[]
    = "Stores the latest changes to the currently loaded preset on your connected amplifier.";

inline constexpr char save_as_button_title[] = "Save As";
inline constexpr char save_as_button_info[] = "Stores the latest changes to the currently auditioned preset "
                                              "onto any slot on your connected amplifier.";

inline constexpr char new_preset_title[] = "New Preset";
// Promises the next empty slot, not one the user picks; duplicate_preset_info speaks of a slot
// without saying which.
inline constexpr char new_preset_info[]
    = "Creates a new preset in the next available empty slot on the connected amplifier.";

inline constexpr char edit_preset_title[] = "Reorder / Clear Presets";
// One text covers both actions of the edit mode, reordering and clearing. The quotes around the
// minus sign are escaped because they are part of the displayed text.
inline constexpr char edit_preset_info[] = "Drag presets up and down to change the ordering of the presets "
                                           "on the connected amplifier. Click on the "
                                           "\"-\" icon to clear the selected preset.";

inline constexpr char auto_audition_title[] = "Auto-Audition";
// Limited to Factory Presets: selecting a preset from another list is not described as auditioning
// it.
inline constexpr char auto_audition_info[]
    = "When enabled, Vael will automatically audition any selected Factory Preset on the currently connected "
      "amplifier.";

inline constexpr char my_amp_presets_title[] = "My Amp Presets";
// The counterpart of factory_presets_info: this list is what the amplifier holds, the other is
// what comes with the application.
inline constexpr char my_amp_presets_info[]
    = "Click here to view all of the presets currently loaded onto the connected amplifier.";

inline constexpr char connection_indicator_title[] = "Connection Status Indicator";
inline constexpr char connection_indicator_info[]
    = "Shows the status and name of the currently connected amplifier.";

inline constexpr char factory_presets_title[] = "Factory Presets";
inline constexpr char factory_presets_info[]
    = "Click here to view all of the additional Factory Presets that come with Vael. These presets can be "
      "temporarily auditioned and/or copied permanently on to your connected amplifier.";

inline constexpr char browser_title[] = "Browser";
inline constexpr char browser_info[] = "Select an item in the browser to reveal its contents.";

inline constexpr char settings_title[] = "Settings";
inline constexpr char settings_info[] = "Click here to view all available settings.";

inline constexpr char preset_panel_title[] = "Preset Panel";
inline constexpr char preset_panel_info[]
    = "Shows the list of presets for the currently selected category in the browser.";

// Has no title constant of its own. It quotes the label of the button that creates a backup, so it
// has to follow that label if it is reworded.
inline constexpr char backup_restore_panel_info[]
    = "Click on \"Create A Backup\" to create a new backup of your amplifier presets, or click on an "
      "existing "
      "backup from the list to restore its presets to your amplifer";

// Also without a title here. It explains assigning a preset to a slot, while footswitch_info
// explains opening those settings.
inline constexpr char quick_access_info[]
    = "Click on the preset button for a bank to select a preset to be configured for the corresponding quick "
      "access slot.";

inline constexpr char login_title[] = "Create Account / Sign In";
// Names both things that signing in makes possible, backup and restore; backup_restore_info states
// the same condition from the other side.
inline constexpr char login_info[] = "Click here to sign into Talsen Connect with your preferred web "
                                     "browser. When logged in, you can backup all "
                                     "the presets on your amplifier, or restore a previously saved backup.";

// The quoted button name matches disconnected_rescan_text in Connection.h, so rename both
// together.
inline constexpr char connection_info[]
    = "Shows the USB connection status for your amplifier. Click \"Rescan\" to search for and connect to any "
      "amplifiers connected with a USB cable.";

// Sends the user to the amplifier's own screen for feedback, so it promises no tuning display in
// the application.
inline constexpr char tuner_info[] = "Click \"Activate\" to enable the tuner capability on your amplifier. "
                                     "Look at the screen on your amplifier "
                                     "for feedback as you tune your instrument.";

inline constexpr char footswitch_info[]
    = "Click here to edit the settings for the quick access slots on your amplifier. Each slot can be "
      "configured "
      "with a preset that can be loaded immediately with a footswitch control connected to your amplifier.";

inline constexpr char usb_gain_title[] = "USB Gain Level";
// Applies to the amplifier used as an audio interface; the text makes no claim about its speaker
// volume.
inline constexpr char usb_gain_info[] = "When using your amplifier as an audio interface, you can adjust "
                                        "this slider to increase or decrease the "
                                        "volume gain of the audio signal.";

// Describes the entry that leads to the backups, while backup_restore_panel_info describes the
// panel with the list itself.
inline constexpr char backup_restore_info[] = "When signed in to Talsen Connect, click here to view your "
                                              "list of backups, or create a new backup of your "
                                              "amplifier presets.";

inline constexpr char register_info[] = "Click here to register your amplifier with your Talsen profile.";

inline constexpr char help_title[] = "Help";
// Like privacy_info and login_info, it tells the user beforehand that the click leads to the web
// browser.
inline constexpr char help_info[]
    = "Click here to get help by navigating to the support portal with your preferred web browser.";

inline constexpr char privacy_info[]
    = "Click here to view the privacy policy with your preferred web browser.";

inline constexpr char signal_chain_title[] = "Signal Chain View";
inline constexpr char signal_chain_info[] = "Shows the full signal chain for the currently loaded preset.";

inline constexpr char pre_fx_title[] = "Pre FX";
// Pairs with post_fx_info: the two texts differ in one word, before or after the amplifier model,
// so edit them together.
inline constexpr char pre_fx_info[]
    = "Shows which effects will be applied before the amplifier model in your virtual signal chain.";

inline constexpr char amp_title[] = "Amplifier";
// Follows the effect categories in offering a click for the detail view and a right-click for the
// menu.
inline constexpr char amp_info[] = "Shows the currently loaded amplifier model. Click on the amplifier to "
                                   "load into the detail view for edit. "
                                   "Right-click it to view a menu of performable actions.";

inline constexpr char post_fx_title[] = "Post FX";
inline constexpr char post_fx_info[]
    = "Shows which effects will be applied after the amplifier model in your virtual signal chain.";

// The limit is 2 lines of 8 characters, which makes the 16 in the text; change the three numbers
// together. The constant only informs the user and does not shorten a name.
inline constexpr char rename_preset_info[] = "Renames the currently loaded preset. Brantor VX and Dravik VX "
                                             "amplifiers can only support 16 characters "
                                             "maxmimum with 2 lines of 8 characters each.";

inline constexpr char duplicate_preset_info[]
    = "Copies and Saves the currently loaded preset and its settings onto a slot on the connected amplifier.";

// Warns that the step is final, which the question in Clear.h does not mention. The minus icon in
// edit_preset_info is described as another way to clear a preset.
inline constexpr char clear_preset_info[] = "Removes all settings from the currently loaded preset and "
                                            "returns the preset slot to Empty. This cannot be "
                                            "undone.";

} // namespace qoru::vael::ui::spec::info
