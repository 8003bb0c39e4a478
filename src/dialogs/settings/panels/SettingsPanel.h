// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Backup.h"
#include "app/BrowserLauncher.h"
#include "app/DeviceState.h"
#include "app/Restore.h"
#include "app/Settings.h"
#include "app/TalsenConnect.h"
#include "assets/Resources.h"
#include "dialogs/settings/SectionHeader.h"
#include "dialogs/settings/SettingsFooter.h"
#include "dialogs/settings/SettingsRow.h"
#include "dialogs/settings/panels/BackupRestorePanel.h"
#include "dialogs/settings/panels/QASlotsPanel.h"
#include "dialogs/settings/panels/TalsenConnectPanel.h"
#include "dialogs/settings/panels/UsbGainRow.h"
#include "toolkit/components/SwappableComponent.h"
#include "toolkit/components/TalsenComponent.h"
#include "toolkit/layout/LinearLayout.h"
#include "toolkit/property/Bindings.h"
#include "toolkit/property/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace qoru::vael::ui {

// The settings view of the main window: one of three pages, as the settings model's `category`
// says: the settings list (the account row; the amplifier's USB connection with Rescan, the tuner,
// the footswitch page, the USB gain and the backup page; registration, help and privacy pages;
// the footer), the quick-access page or the backup and restore page, in a column 682 wide.
//
// Rows that act on the amplifier are disabled while none is connected (the backup row also while
// nobody is signed in), and a disconnection brings the view back to its list. The web rows track
// their analytics event and open their page in the browser.
//
// A page taller than the panel (the list needs 738 points, the quick-access page of eight slots
// 753) scrolls vertically, its scroll bar right of the column; another page starts at its top.
//
// Everything in Sources must outlive the panel. Message thread only.
class SettingsPanel : public TalsenComponent {
public:
    // What the panel reads of the application.
    struct Sources {
        Settings& settings;
        Resources& resources;
        Backup& backup;
        Restore& restore;
        TalsenConnect& talsenConnect;
        DeviceState& deviceState;
        // App::scanForDevices.
        std::function<void()> scanForDevices;
        // The sites of the registration, support and privacy pages ("https://host"; settings).
        juce::String registrationSite;
        juce::String supportSite;
        juce::String privacySite;
        // Opens the web pages; xdg-open when null.
        std::unique_ptr<BrowserLauncher> browser;
    };

    static constexpr char noDeviceText[] = "No Device Connected.";

    explicit SettingsPanel(Sources sources);
    ~SettingsPanel() override;

    // The page column: 682 wide, the panel's height, at x = max(w / 2, 508) - 471; the page in it
    // as tall as the panel, or as the page needs when that is more.
    void resized() override;
    // The height the current page needs; 0 for a page that fits any height (the backup pages,
    // whose backup list scrolls itself).
    int pageHeight() const;

    QASlotsPanel qaSlotsPanel;
    BackupRestorePanel backupRestorePanel;
    LinearLayout layout { juce::FlexBox::Direction::column };
    SectionHeader talsenConnectHeader;
    TalsenConnectPanel talsenConnectPanel;
    SectionHeader ampSettingsHeader;
    SettingsRow usbConnectionRow;
    SettingsRow tunerRow;
    SettingsRow footswitchRow;
    UsbGainRow usbGainRow;
    Property<bool> backupRestoreAvailable;
    SettingsRow backupRestoreRow;
    SectionHeader aboutHeader;
    SettingsRow registerRow;
    SettingsRow helpRow;
    SettingsRow privacyRow;
    SettingsFooter footer;
    SwappableComponent<Settings::Category> pages;
    // Holds `pages`, scrolling it when it is taller than the panel.
    juce::Viewport pageScroller;

private:
    void openPage(const char* event, std::map<std::string, std::string> properties, const juce::URL& page);
    void updateConnectionSubtitle();

    Sources sources_;
    Bindings bindings_;
};

} // namespace qoru::vael::ui
