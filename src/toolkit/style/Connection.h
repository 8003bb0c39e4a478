// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/style/WebPage.h"

#include <juce_graphics/juce_graphics.h>

// The amplifier chooser and the connection, firmware and compatibility dialogs.
namespace qoru::vael::ui::spec::connection {

// Holds the fixed look and wording of the dialogs that run from finding an amplifier to updating
// its firmware. The constants are grouped by dialog, and a group can hold a title, a message,
// button texts and an image or icon key. Messages carry their own line breaks as \n, so rewording
// one means placing its breaks again. The colours are written out here, so a change to the shared
// table in Global.h does not reach them.
inline const juce::Colour dialog_background_color { 0xff26282a };
inline const juce::Colour title_text_color { 0xffffffff };
inline const juce::Colour header_text_color { 0xffffffff };
// The same green as global::swap_list_selected_text_color, but a separate value: changing one
// leaves the other as it is.
inline const juce::Colour selected_font_color { 0xff2ac278 };
inline const juce::Colour unselected_font_color { 0xffaaaaaa };
inline const juce::Colour list_item_border_color { 0xff494949 };

// Brand 32.
juce::Font title_font();
// Brand 16.
juce::Font header_font();
// Default 16.
juce::Font list_item_font();
// Brand 20.
juce::Font sync_message_font();
// Default 16.
juce::Font subtitle_font();

// Texts and icon keys of the chooser, from the found device to the connected state.
inline constexpr char title_text[] = "Device Found";
inline constexpr char header_text[] = "Select device to connect";
inline constexpr char connect_button_text[] = "Connect";
inline constexpr char connected_title[] = "Connected";
inline constexpr char icon_name_amp[] = "iconampcircle";
inline constexpr char selected_icon_name[] = "iconselected";
// The amplifier chooser's default picture.
inline constexpr char brantor_vx_25_icon_key[] = "BrantorVX252x";
inline constexpr char brantor_vx_50_icon_key[] = "BrantorVX502x";
inline constexpr char dravik_vx_25_icon_key[] = "DravikVX252x";

inline constexpr char amp_unsupported_title[] = "Unsupported Device";
// The wording of amp_unsupported_message plus a last sentence that points to the mobile app. Both
// name the supported amplifiers, so a change to that list has to be made in both.
inline constexpr char amp_unsupported_vael_message[]
    = "This amp is not supported with the \nVael Desktop App. Only Brantor VX and Dravik VX amps are "
      "currently "
      "supported. Please download the Vael Mobile App.";
inline constexpr char amp_unsupported_message[] = "This amp is not supported with the \nVael Desktop App. "
                                                  "Only Brantor VX and Dravik VX amps are currently "
                                                  "supported";

inline constexpr char disconnected_icon_key[] = "iconalertcircle";
inline constexpr char disconnected_title[] = "Disconnected";
// The \n breaks split this into three lines; the adjacent literals are joined with nothing between
// them, so each piece has to bring its own space.
inline constexpr char disconnected_message[]
    = "Oops! Looks like there's a problem with the\nUSB connection on your device. Make sure your\ndevice is "
      "powered on and connected.";
inline constexpr char disconnected_link_text[] = "Need help?";
// A WebPage value, not a string. Being constexpr, it needs support_page to be a constant
// expression too.
inline constexpr WebPage disconnected_link_url = support_page;
inline constexpr char disconnected_rescan_text[] = "Rescan";

inline constexpr char amp_update_icon_key[] = "iconampfound";
inline constexpr char amp_update_title[] = "Amp Update Required";
inline constexpr char amp_update_message[]
    = "Please update your amp to the latest\nfirmware to use Talsen Vael VX Desktop.";
inline constexpr char app_update_icon_key[] = "iconapplaptop";
inline constexpr char app_update_title[] = "App Update Required";
inline constexpr char app_update_message[]
    = "Please update to the latest version of\nVael to use with your current device.";
inline constexpr char app_update_learn_more[] = "Learn More";

inline constexpr char firmware_info_title[] = "To Enter Firmware Mode\nPower On Sequence";
inline constexpr char firmware_info_image_key[] = "firmwareinfo";
// Tells the user how to reach the mode that update_firmware_message reports, and that a blank
// screen is expected there.
inline constexpr char firmware_info_message[]
    = "Power on the amp while holding down the encoder knob,\nthen release after 3 seconds. Amp Screen will "
      "remain blank.";
inline constexpr char update_firmware_title[] = "Ready to Update Amp Firmware";
inline constexpr char update_firmware_image_key[] = "firmwareupdating";
inline constexpr char update_firmware_message[]
    = "Your device is in firmware update mode. Would you like\nto update it? Do not disconnect your amp.";
inline constexpr char update_firmware_yes[] = "Yes";

inline constexpr char amp_update_success_icon_key[] = "iconcheckcircle";
inline constexpr char amp_update_success_title[] = "Update Successful!";
inline constexpr char amp_update_success_message[] = "Please restart your amp.";
inline constexpr char amp_update_failed_icon_key[] = "iconalertcirclered";
inline constexpr char amp_update_failed_title[] = "Update Failed.";
inline constexpr char amp_update_failed_message[]
    = "Please reboot your amp into firmware mode,\nand try again.";

inline constexpr char no_amp_title[] = "No Device Found";
// The double \n leaves an empty line between the two hints, and the text also ends in a line
// break.
inline constexpr char no_amp_message[]
    = "Make sure your device is powered on\nand connected to your computer.\n\nYour device might not be "
      "detected if the\nfirmware is out-dated.\n";
inline constexpr char no_amp_dismiss[] = "Dismiss";
inline constexpr char no_amp_update_firmware[] = "Update Firmware";

} // namespace qoru::vael::ui::spec::connection
