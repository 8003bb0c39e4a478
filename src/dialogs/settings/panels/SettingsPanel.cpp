// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/settings/panels/SettingsPanel.h"

#include "app/VaelAnalytics.h"
#include "app/XdgOpenLauncher.h"
#include "toolkit/analytics/AnalyticsNames.h"
#include "toolkit/property/Converters.h"
#include "toolkit/style/Info.h"
#include "toolkit/style/Settings.h"

#include <algorithm>
#include <utility>

namespace qoru::vael::ui {

namespace {

// Builds the settings view: a main list of rows, plus the backup and footswitch pages, one of
// which is shown at a time inside a vertical scroller. Rows do not switch pages themselves; they
// set the settings model's category, which is bound to pages.current, and the resulting change
// resizes the view and scrolls it to the top. Losing the amplifier sends the category back to
// General. The constructor wires all of this once, and the bindings keep rows, pages and model in
// step afterwards.
constexpr int headerHeight = 72;
constexpr int rowHeight = 58;
constexpr int linkRowHeight = 44;
constexpr int footerGap = 10;
constexpr int footerHeight = 60;
constexpr int pageWidth = 682;
// The settings list, top to bottom: three section headers, four rows, five link rows, the gap and
// the footer.
constexpr int listHeight = 3 * headerHeight + 4 * rowHeight + 5 * linkRowHeight + footerGap + footerHeight;

// Attaches the help title and text to the component as properties, the same way the footswitch
// page does for itself.
void info(juce::Component& component, const char* title, const char* message)
{
    component.getProperties().set(spec::info::title_property, juce::String::fromUTF8(title));
    component.getProperties().set(spec::info::message_property, juce::String::fromUTF8(message));
}

} // namespace

// The parameter is moved into sources_ by the last initialiser, so the body reads sources_
// instead. The initialisers before it still use the parameter.
SettingsPanel::SettingsPanel(Sources sources)
    : qaSlotsPanel(sources.settings, sources.resources)
    , backupRestorePanel(sources.settings, sources.resources, sources.backup, sources.restore)
    , talsenConnectHeader(spec::settings::header_text_talsen_connect)
    , talsenConnectPanel(sources.talsenConnect)
    , ampSettingsHeader(spec::settings::header_text_amp_settings)
    , usbConnectionRow(spec::settings::setting_text_usb_connection, {})
    , tunerRow(spec::settings::setting_text_tuner, {})
    , footswitchRow(spec::settings::setting_text_footswitch, {})
    , usbGainRow(sources.settings)
    , backupRestoreRow(spec::settings::setting_text_backup, {})
    , aboutHeader(spec::settings::header_text_about)
    , registerRow(spec::settings::setting_text_register, {})
    , helpRow(spec::info::help_title, {})
    , privacyRow(spec::settings::setting_text_privacy, {})
    , footer(sources.settings.showLicensing)
    , sources_(std::move(sources))
{
    // openPage() calls the browser without a check, so one has to exist from here on; a launcher
    // passed in by the caller takes precedence.
    if (!sources_.browser)
        sources_.browser = std::make_unique<XdgOpenLauncher>();
    Settings& settings = sources_.settings;
    DeviceState& device = sources_.deviceState;
    const Resources& resources = sources_.resources;
    layout.packStart.set(true);

    const auto flags = [](SettingsRow& row, bool first, bool last) {
        row.isFirstRow.set(first);
        row.isLastRow.set(last);
    };
    // A null key hides the icon instead of loading one.
    const auto icon = [&resources](SettingsRow& row, const char* key) {
        if (key != nullptr)
            row.setIcon(resources.getDrawableForKey(key));
        row.iconVisible.set(key != nullptr);
    };

    // The only row of its section, hence both first and last.
    flags(talsenConnectPanel, true, true);
    // The account row shows and hides its launch icon itself.
    talsenConnectPanel.setIcon(resources.getDrawableForKey(spec::settings::icon_launch));
    flags(usbConnectionRow, true, false);
    icon(usbConnectionRow, nullptr);
    flags(backupRestoreRow, false, true);
    icon(footswitchRow, spec::settings::icon_right_caret);
    icon(backupRestoreRow, spec::settings::icon_right_caret);
    icon(tunerRow, nullptr);
    icon(usbGainRow, nullptr);
    flags(registerRow, true, false);
    flags(privacyRow, false, true);
    icon(registerRow, spec::settings::icon_launch);
    icon(helpRow, spec::settings::icon_launch);
    icon(privacyRow, spec::settings::icon_launch);

    // Added from top to bottom. The heights have to add up to listHeight, so a new row must be
    // counted there as well, or the scroller will not reach the end of the list.
    layout.add(talsenConnectHeader, headerHeight);
    layout.add(talsenConnectPanel, rowHeight);
    layout.add(ampSettingsHeader, headerHeight);
    layout.add(usbConnectionRow, rowHeight);
    layout.add(tunerRow, rowHeight);
    layout.add(footswitchRow, linkRowHeight);
    layout.add(usbGainRow, rowHeight);
    layout.add(backupRestoreRow, linkRowHeight);
    layout.add(aboutHeader, headerHeight);
    layout.add(registerRow, linkRowHeight);
    layout.add(helpRow, linkRowHeight);
    layout.add(privacyRow, linkRowHeight);
    layout.addGap(footerGap);
    layout.add(footer, footerHeight);

    info(talsenConnectPanel, spec::info::login_title, spec::info::login_info);
    info(usbConnectionRow, spec::settings::setting_text_usb_connection, spec::info::connection_info);
    info(tunerRow, spec::settings::setting_text_tuner, spec::info::tuner_info);
    info(footswitchRow, spec::settings::setting_text_footswitch, spec::info::footswitch_info);
    info(usbGainRow, spec::info::usb_gain_title, spec::info::usb_gain_info);
    info(backupRestoreRow, spec::settings::setting_text_backup, spec::info::backup_restore_info);
    info(registerRow, spec::settings::setting_text_register, spec::info::register_info);
    info(helpRow, spec::info::help_title, spec::info::help_info);
    info(privacyRow, spec::settings::setting_text_privacy, spec::info::privacy_info);

    // USB connection: the amplifier's name, and Rescan.
    usbConnectionRow.subtitleVisible.set(true);
    usbConnectionRow.buttonVisible.set(true);
    usbConnectionRow.buttonText.set("Rescan");
    // Sets the text for the state at start. The name depends on both the connection and the
    // device, so a change of either one refreshes it.
    updateConnectionSubtitle();
    bindings_.add(Binding(device.connected.connect([this](const bool&) { updateConnectionSubtitle(); })));
    bindings_.add(Binding(
        device.currentDevice.connect([this](const interface::DeviceInfo&) { updateConnectionSubtitle(); })));
    bindings_.add(Binding(usbConnectionRow.buttonClicked.connect([this] {
        analytics::VaelAnalytics::instance().track(
            analytics::event_rescan, { { analytics::property_from, "settings" } });
        // The scan function may be empty; the click is tracked even then.
        if (sources_.scanForDevices)
            sources_.scanForDevices();
    })));

    // Tuner: switched on here; the tuner's own dialog switches it off.
    tunerRow.buttonVisible.set(true);
    tunerRow.buttonText.set("Activate");
    // The local name refers to the caller's model, so the captured reference stays valid after the
    // constructor returns.
    bindings_.add(Binding(tunerRow.buttonClicked.connect([&settings] { settings.enableTuner(true); })));

    // These three rows act on the amplifier and are disabled without one. The USB row is left out,
    // so Rescan still works while nothing is connected.
    bindings_.bind(device.connected, tunerRow, converters::Enabled {});
    bindings_.bind(device.connected, footswitchRow, converters::Enabled {});
    bindings_.bind(device.connected, usbGainRow, converters::Enabled {});

    // The backup page offers both creating and restoring, so the row needs both workflows: if just
    // one is available, it stays disabled.
    bindings_.add(dependency_binding(backupRestoreAvailable,
        std::tie(sources_.restore.available, sources_.backup.available),
        [](bool restoreAvailable, bool backupAvailable) { return restoreAvailable && backupAvailable; }));
    bindings_.bind(backupRestoreAvailable, backupRestoreRow, converters::Enabled {});

    bindings_.add(Binding(footswitchRow.clicked().onClick.connect(
        [&settings] { settings.category.set(Settings::Category::Footswitch); })));
    bindings_.add(Binding(backupRestoreRow.clicked().onClick.connect(
        [&settings] { settings.category.set(Settings::Category::BackupAndRestore); })));

    bindings_.add(Binding(registerRow.clicked().onClick.connect([this] {
        // The address is put together at the time of the click from the site held in sources_.
        openPage(
            analytics::event_register_amp, {}, spec::settings::register_url.on(sources_.registrationSite));
    })));
    bindings_.add(Binding(helpRow.clicked().onClick.connect([this] {
        openPage(analytics::event_help_link, { { analytics::property_from, "settings" } },
            spec::settings::help_url.on(sources_.supportSite));
    })));
    bindings_.add(Binding(privacyRow.clicked().onClick.connect([this] {
        openPage(analytics::event_privacy_policy, {}, spec::settings::privacy_url.on(sources_.privacySite));
    })));

    pageScroller.setScrollBarsShown(true, false);
    // The false tells the viewport not to delete the pages, which are a member of this panel.
    pageScroller.setViewedComponent(&pages, false);
    addAndMakeVisible(pageScroller);
    pages.setVisible(true);
    // Registers each page under the category that brings it up; pageHeight() has to know the same
    // categories.
    pages.addComponent(Settings::Category::General, &layout);
    pages.addComponent(Settings::Category::BackupAndRestore, &backupRestorePanel);
    pages.addComponent(Settings::Category::Footswitch, &qaSlotsPanel);
    bindings_.bind(settings.category, pages.current);
    // Covers a model that already holds another category when the view is built without an
    // amplifier; the connection below covers a later disconnect.
    if (!device.connected.value() && settings.category.value() != Settings::Category::General)
        settings.category.set(Settings::Category::General);
    bindings_.add(Binding(device.connected.connect([&settings](const bool& connected) {
        if (!connected && settings.category.value() != Settings::Category::General)
            settings.category.set(Settings::Category::General);
    })));
    // A page's height changes with the page shown and with the quick-access rows (rebuilt before
    // this hears of them).
    bindings_.add(Binding(settings.category.connect([this](const Settings::Category&) {
        // pageHeight() reads pages.current, so the binding of the category to it has to have run
        // before this resize.
        resized();
        // Without this the new page would open at the scroll offset of the one before.
        pageScroller.setViewPosition(0, 0);
    })));
    bindings_.add(Binding(settings.qaSlotsChanged.connect([this] { resized(); })));
}

SettingsPanel::~SettingsPanel() = default;

void SettingsPanel::updateConnectionSubtitle()
{
    const DeviceState& device = sources_.deviceState;
    const interface::DeviceInfo& current = device.currentDevice.value();
    // An amplifier can be connected while its model is still Initial; the row then keeps showing
    // the text for no device.
    const bool known = device.connected.value() && current.model != interface::DeviceSpecificModel::Initial;
    usbConnectionRow.subtitle.set(known ? current.name : std::string(noDeviceText));
}

void SettingsPanel::openPage(
    const char* event, std::map<std::string, std::string> properties, const juce::URL& page)
{
    analytics::VaelAnalytics::instance().track(event, properties);
    // Passing true keeps the query parameters in the address.
    sources_.browser->open(page.toString(true).toStdString());
}

void SettingsPanel::resized()
{
    TalsenComponent::resized();
    const int w = getWidth();
    const int h = getHeight();
    pageScroller.setBounds(
        std::max(w / 2, 508) - 471, 0, pageWidth + pageScroller.getScrollBarThickness(), h);
    // A page is at least as high as the view. The main list is 738 high, so it scrolls by 138 in a
    // view of 600 and is stretched to 900 in a view of 900.
    pages.setSize(pageWidth, std::max(h, pageHeight()));
}

int SettingsPanel::pageHeight() const
{
    switch (pages.current.value()) {
    case Settings::Category::General:
        return listHeight;
    case Settings::Category::Footswitch:
        // Read afresh on each resize, because the height changes with the number of slots and
        // banks.
        return qaSlotsPanel.contentHeight();
    case Settings::Category::BackupAndRestore:
        break;
    }
    // With 0, resized() falls back to the view's own height, so the backup page fits exactly and
    // its list does its own scrolling.
    return 0;
}

} // namespace qoru::vael::ui
