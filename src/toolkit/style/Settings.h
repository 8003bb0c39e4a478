// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/style/Global.h"
#include "toolkit/style/WebPage.h"

// The settings panel, its rows, the account section and the cloud backup and restore screens with
// their progress and result dialogs.
namespace qoru::vael::ui::spec::settings {

// Keeps the wording, colours, icon names and web paths of the settings screens apart from the code
// that displays them. Colours are constant objects, texts are compile-time arrays and fonts are
// functions that build a new object on call. Several backup texts are fragments to be joined with
// a value, so the blanks at their ends, or the lack of them, are part of their meaning.
inline const juce::Colour detail_header_font_color { 0xffffffff };
inline const juce::Colour header_font_color { 0xffaaaaaa };
inline const juce::Colour footer_font_color { 0xff999999 };
inline const juce::Colour row_background_color { 0xff2b2f30 };
inline const juce::Colour row_outline_color { 0xff000000 };
// The alpha byte comes first: 0x19 is 25 of 255, about 10 percent white, so the border takes most
// of its shade from what lies beneath it.
inline const juce::Colour row_border_color { 0x19ffffff };
inline const juce::Colour row_title_color { 0xffffffff };
inline const juce::Colour row_subtitle_color { 0xffaaaaaa };
inline const juce::Colour usb_gain_slider_thumb_color { 0xffffffff };
inline const juce::Colour backup_create_footer_color { 0xff373a3b };
inline const juce::Colour nobackups_header_color { 0xffffffff };
// Follows the global dialog message colour, while the bold variant below is a white of its own and
// does not.
inline const juce::Colour prompt_message_color = global::dialog_message_text_color;
inline const juce::Colour prompt_message_bold_color { 0xffffffff };

// Default 16.
juce::Font detail_header_font();
// Default 13.
juce::Font header_font();
// Default 11.
juce::Font footer_font();
// Default 14.
juce::Font row_title_font();
// Default 12.
juce::Font row_subtitle_font();
// Default 22.
juce::Font username_font();
// Brand 28.
juce::Font nobackups_header_font();
// Default 16.
juce::Font nobackups_message_font();
// Default 14.
juce::Font backup_row_font();
// Default 16.
juce::Font backup_detail_font();
// Heavy 14.
juce::Font create_backup_dialog_message_font();
// Default 14.
juce::Font create_backup_dialog_editor_font();
// Default 11.
juce::Font create_backup_dialog_subtitle_font();
// Default 16.
juce::Font prompt_message_font();
// Heavy 16.
juce::Font prompt_message_bold_font();

// Panel sections, rows and icons.
inline constexpr char header_text_talsen_connect[] = "TALSEN CONNECT";
inline constexpr char header_text_amp_settings[] = "AMP SETTINGS";
inline constexpr char header_text_about[] = "ABOUT";
inline constexpr char header_text_footswitch[] = "Footswitch Quick Access";
inline constexpr char setting_text_usb_connection[] = "USB Connection";
inline constexpr char setting_text_usb_gain[] = "USB Gain Level";
inline constexpr char setting_text_tuner[] = "Tuner";
inline constexpr char setting_text_footswitch[] = "Footswitch";
inline constexpr char setting_text_backup[] = "Backup and Restore";
inline constexpr char setting_text_register[] = "Register Amp";
inline constexpr char setting_text_privacy[] = "Privacy Policy";
inline constexpr char title_text_not_authenticated[] = "Create Account / Sign In";
inline constexpr char button_text_logout[] = "Sign Out";
inline constexpr char button_text_delete_account[] = "Delete account";
inline constexpr char qa_dialog_list_label[] = "Select a preset";
// These three are image names and not text for the user, so they must not be translated or
// reworded.
inline constexpr char icon_left_caret[] = "iconarrowleft";
inline constexpr char icon_right_caret[] = "iconarrowright";
inline constexpr char icon_launch[] = "iconlaunch";
// The three links copy shared page entries and hold only a path such as "/pages/privacy";
// WebPage::on() adds the site.
inline constexpr WebPage help_url = support_page;
// The registration page's path is "/", so this leads to the root of the site.
inline constexpr WebPage register_url = registration_page;
inline constexpr WebPage privacy_url = privacy_page;
inline constexpr char footer_licensing_link_text[] = "Licensing";

// Cloud backups.
inline constexpr char backup_create_button_label[] = "CREATE A BACKUP";
// Has the same text as the button label above but is a separate literal, so reword both to keep
// them matching.
inline constexpr char create_backup_dialog_title[] = "CREATE A BACKUP";
inline constexpr char create_backup_dialog_message[] = "Enter Backup Name";
inline constexpr char create_backup_dialog_subtitle[]
    = "Note: You will not be able to rename your backup once it's created.";
inline constexpr char nobackups_image[] = "backup_icon_cloud";
// This and the next text are one sentence split by hand over two lines. The second starts with its
// last word, "only.", so they have to be reworded together.
inline constexpr char nobackups_message_line1[] = "My Amp Presets and Footswitch settings";
inline constexpr char nobackups_message_line2[] = "only. Global Settings will not be stored.";
inline constexpr char backup_image_brantor_vx[] = "backup_brantor_vx";
inline constexpr char backup_image_dravik_vx[] = "backup_dravik_vx";
// Ends in a blank so that a value can be appended directly; the creation time's prefix below is
// built the same way.
inline constexpr char backup_product_prefix[] = "Product: ";
inline constexpr char backup_timestamp_prefix[] = "Created: ";
inline constexpr char backup_restore_button[] = "RESTORE";
inline constexpr char backup_delete_button[] = "DELETE";
// The line break is part of the text and fixes where the title wraps. The delete title breaks at
// the same place.
inline constexpr char restore_prompt_title[] = "Are you sure you\nwant to restore?";
// Ends without a blank, so the code that appends what follows has to supply the separator, or "by"
// runs into the next word.
inline constexpr char restore_prompt_message_prefix[]
    = "All presets currently on your amp will be overwritten by";
inline constexpr char restore_prompt_action[] = "Restore";
inline constexpr char delete_prompt_title[] = "Are you sure you\nwant to delete?";
// A whole sentence, unlike the restore prefix, but it too ends without a blank.
inline constexpr char delete_prompt_message_prefix[] = "This action cannot be undone.";
// Begins in lower case and without a blank: it finishes a sentence whose subject, and the blank
// after it, come from the code that joins the parts.
inline constexpr char delete_prompt_message_postfix[] = "will be permanently erased.";
inline constexpr char delete_prompt_action[] = "Delete";
inline constexpr char backup_dialog_title[] = "Backup in Progress";
inline constexpr char restore_dialog_title[] = "Restore in Progress";
inline constexpr char delete_dialog_title[] = "Delete in Progress";
// Names no operation, so it can stand under any of the three progress titles above.
inline constexpr char operation_dialog_subtitle[]
    = "This may take a few minutes. Please do not disconnect from your amp or the internet.";
inline constexpr char backup_success[] = "Backup Successful!";
inline constexpr char backup_failed[] = "Backup Failed";
// Adjacent literals are joined with nothing between them. The blank that ends a piece keeps the
// words apart, as after "Please", and has to survive any rewrapping.
inline constexpr char backup_failed_message[] = "Something went wrong during the backup process. Please "
                                                "check your USB and internet connections and try "
                                                "again.";
inline constexpr char restore_success[] = "Restore Successful!";
inline constexpr char restore_failed[] = "Restore Failed";
inline constexpr char restore_failed_message[] = "Something went wrong during the restore process. Please "
                                                 "check your USB and internet connections and try "
                                                 "again.";
inline constexpr char delete_success[] = "Delete Successful!";
inline constexpr char delete_failed[] = "Delete Failed";
// Mentions the internet connection alone, where the backup and restore messages name USB as well.
inline constexpr char delete_failed_message[]
    = "Something went wrong during the delete process. Please check your internet connection and try again.";
inline constexpr char qa_save_failed[] = "Save Failed";
// Tells the user that the old slots still stand, so it fits only a save that changed none of them.
inline constexpr char qa_save_failed_message[]
    = "The amplifier did not save the quick access slots, so they are as they were. Please check your USB "
      "connection and try again.";

} // namespace qoru::vael::ui::spec::settings
