// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The names the editor reports to the analytics service: events, failures ("Error - " and the case),
// property keys and values, and screens. The analytics facade (app/VaelAnalytics.h) sends them; they
// live here, below it, so that toolkit controls such as the info view name their events from the same
// list (they send through TrackingHook, which the facade installs).
namespace qoru::vael::ui::analytics {

// Events.
inline constexpr char event_amp_swap[] = "Amp Swapped";
inline constexpr char event_app_launch[] = "App Launched";
inline constexpr char event_app_resume[] = "App Resumed";
// The value says "Factory Preset", which the constant's name leaves out.
inline constexpr char event_audition[] = "Factory Preset Auditioned";
inline constexpr char event_auto_audition[] = "Auto Audition Toggled";
// The root component sends this when backupFinished carries an empty exception pointer, just
// before the success dialog; one finish gives either this or event_backup_fail.
inline constexpr char event_backup_complete[] = "Backup Completed";
// Goes out with property_message set to the fixed settings::backup_failed_message; the exception
// itself is handed to the failure dialog, not to the event.
inline constexpr char event_backup_fail[] = "Backup Failed";
inline constexpr char event_backup_start[] = "Backup Started";
inline constexpr char event_delete_account[] = "Delete Account Clicked";
inline constexpr char event_device_available[] = "Available Devices Changed";
inline constexpr char event_device_disconnect[] = "Selected Device Disconnected";
inline constexpr char event_device_select[] = "Device Selected";
inline constexpr char event_effect_swap[] = "Effect Swapped";
inline constexpr char event_firmware_complete[] = "Firmware Update Completed";
inline constexpr char event_firmware_fail[] = "Firmware Update Failed";
inline constexpr char event_firmware_start[] = "Firmware Update Started";
inline constexpr char event_help_link[] = "Help Link Clicked";
// Toolkit controls report through TrackingHook::track, which drops an event while no hook is
// installed: one sent too early is lost, not queued.
inline constexpr char event_info_view_closed[] = "InfoView Closed";
inline constexpr char event_info_view_open[] = "InfoView Opened";
inline constexpr char event_login[] = "Login Clicked";
inline constexpr char event_logout[] = "Logout Clicked";
inline constexpr char event_parameter_entry[] = "Parameter Entered";
inline constexpr char event_preset_clear[] = "Preset Cleared";
// The value is plural, as for moved and pasted presets, while the cleared, duplicated and renamed
// ones are singular; a search by value has to allow for both.
inline constexpr char event_preset_copy[] = "Presets Copied";
inline constexpr char event_preset_create[] = "Preset Created";
inline constexpr char event_preset_duplicate[] = "Preset Duplicated";
inline constexpr char event_preset_load[] = "Preset Loaded";
inline constexpr char event_preset_move[] = "Presets Moved";
inline constexpr char event_preset_paste[] = "Presets Pasted";
inline constexpr char event_preset_rename[] = "Preset Renamed";
inline constexpr char event_preset_save[] = "Preset Saved";
inline constexpr char event_privacy_policy[] = "Privacy Policy Clicked";
inline constexpr char event_qa_slot_swap[] = "Footswitch Quick Access Slot Swapped";
inline constexpr char event_register_amp[] = "Register Amp Clicked";
inline constexpr char event_rescan[] = "Rescan Clicked";
// Sent when restoreFinished carries no exception. The removeFinished reaction beside it shows its
// dialogs without sending an event.
inline constexpr char event_restore_complete[] = "Restore Completed";
// Like a failed backup, it carries property_message with the fixed text that the failure dialog
// also shows, here settings::restore_failed_message.
inline constexpr char event_restore_fail[] = "Restore Failed";
// The restoreStarted reaction sends this before it puts up the modal, so the event precedes the
// completed or failed one of the same restore.
inline constexpr char event_restore_start[] = "Restore Started";
inline constexpr char event_tuner_activate[] = "Tuner Activated";
inline constexpr char event_tuner_deactivate[] = "Tuner Deactivated";

// Failures the user meets.
inline constexpr char error_disconnect_on_quit[] = "Error - Disconnect on Quit";
inline constexpr char error_firmware_binary[] = "Error - Firmware Binary";
inline constexpr char error_load_factory_preset[] = "Error - Load Factory Preset";
// Three constants end in parameter_entry and hold different strings: "Parameter Entered" for the
// event, this one with its "Error - " prefix, and "parameter_entry" for the property. All are
// plain char arrays, so the compiler accepts one in place of another.
inline constexpr char error_parameter_entry[] = "Error - Parameter Entry";
inline constexpr char error_refresh_token_store[] = "Error - Refresh Token Store";
inline constexpr char error_restore_fetch[] = "Error - Restore Fetch";
// In this and the next two, wq in the constant corresponds to "Talsen Connect" in the value, so
// the reported text cannot be derived from the identifier.
inline constexpr char error_wq_delete_account[] = "Error - Talsen Connect Delete Account";
inline constexpr char error_wq_logout[] = "Error - Talsen Connect Logout";
inline constexpr char error_wq_url_launch[] = "Error - Talsen Connect URL Launch";

// Property keys and values.
inline constexpr char property_amp_name[] = "amp_name";
inline constexpr char property_app_version[] = "app_version";
inline constexpr char property_audition_mode[] = "audition_mode";
inline constexpr char property_auto[] = "auto";
inline constexpr char property_device_list[] = "device_list";
inline constexpr char property_device_name[] = "device_name";
inline constexpr char property_dialog[] = "dialog";
inline constexpr char property_effect_category[] = "effect_category";
inline constexpr char property_effect_name[] = "effect_name";
inline constexpr char property_factory_presets[] = "factory_presets";
inline constexpr char property_firmware_version[] = "firmware_version";
inline constexpr char property_from[] = "from";
inline constexpr char property_manual[] = "manual";
// Key of the single entry sent with backup and restore failures. Properties travel in a std::map,
// so of two entries under one key only one would survive.
inline constexpr char property_message[] = "message";
inline constexpr char property_my_amp_presets[] = "my_amp_presets";
inline constexpr char property_number_of_presets[] = "number_of_presets";
inline constexpr char property_off[] = "off";
inline constexpr char property_on[] = "on";
inline constexpr char property_parameter_entry[] = "parameter_entry";
inline constexpr char property_parameter_name[] = "parameter_name";
inline constexpr char property_preset_name[] = "preset_name";
// The value is not the constant's suffix: qa_bank is reported as "quick_access_bank".
inline constexpr char property_qa_bank[] = "quick_access_bank";
inline constexpr char property_selection_mode[] = "selection_mode";
inline constexpr char property_signal_chain[] = "signal_chain";
inline constexpr char property_state[] = "state";

// Screens, named by their titles.
inline constexpr char screen_detail_view[] = "Detail View";
// Differs from property_factory_presets in case and spacing ("Factory Presets" against
// "factory_presets"), so the two are not interchangeable.
inline constexpr char screen_factory_presets[] = "Factory Presets";
inline constexpr char screen_my_amp[] = "My Amp Presets";
// Passed to VaelAnalytics::screen() rather than track(), when the navigation view changes to
// settings. That reaction reports the detail view and settings; a change to the overview reports
// no screen there.
inline constexpr char screen_settings[] = "Settings";

} // namespace qoru::vael::ui::analytics
