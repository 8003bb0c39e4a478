// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/connection/ConnectionDialogComponent.h"

#include "app/VaelAnalytics.h"
#include "toolkit/analytics/AnalyticsNames.h"
#include "toolkit/style/Connection.h"
#include "toolkit/style/Global.h"

#include <utility>

namespace qoru::vael::ui {

namespace {

// The icon, title, header and list are placed by hand in this fixed 408 x 667 area. The list ends
// at 285 + 280 = 565, which leaves 102 points below it.
constexpr int width = 408;
constexpr int height = 667;
constexpr int iconY = 82;
constexpr int iconSize = 57;
constexpr int iconHalf = 28;
constexpr int titleY = 169;
constexpr int titleHeight = 32;
constexpr int headerX = 15;
// Also the list's left and right margin, so header and list are both 408 - 2 * 15 = 378 wide.
constexpr int headerY = 257;
constexpr int headerHeight = 16;
constexpr int listY = 285;
// Not a whole number of rows: at 62 each, four fit and 32 points of a fifth show.
constexpr int listHeight = 280;
constexpr int rowHeight = 62;

} // namespace

ConnectionDialogComponent::ConnectionDialogComponent(DeviceState& deviceState, Resources& resources)
    : connectionList(resources)
    , resources_(resources)
{
    setBounds(0, 0, width, height);
    setColour(juce::AlertWindow::backgroundColourId, spec::connection::dialog_background_color);

    icon.drawable(resources.getDrawableForKey(spec::connection::icon_name_amp));
    icon.setBounds(getLocalBounds().getCentreX() - iconHalf, iconY, iconSize, iconSize);
    addAndMakeVisible(icon);

    titleLabel.setText(spec::connection::title_text, juce::sendNotification);
    titleLabel.setFont(spec::connection::title_font());
    titleLabel.setBounds(0, titleY, getWidth(), titleHeight);
    titleLabel.setJustificationType(juce::Justification::centred);
    titleLabel.setColour(juce::Label::textColourId, spec::connection::title_text_color);
    addAndMakeVisible(titleLabel);

    headerLabel.setText(spec::connection::header_text, juce::dontSendNotification);
    headerLabel.setFont(spec::connection::header_font());
    headerLabel.setBounds(headerX, headerY, getWidth() - 2 * headerX, headerHeight);
    headerLabel.setJustificationType(juce::Justification::left);
    headerLabel.setColour(juce::Label::textColourId, spec::connection::header_text_color);
    // Without the label's default border the text starts exactly at headerX, flush with the list's
    // left edge.
    headerLabel.setBorderSize({});
    addAndMakeVisible(headerLabel);

    // Applied now (the first fill) and on every change of the list.
    bindings.bind(deviceState.availableDevices, *this,
        [](ConnectionDialogComponent& dialog, const std::vector<interface::DeviceInfo>& attached) {
            // The first call runs inside the constructor, before the list view has its model and
            // before the buttons are added, so fill may only use members that need no later setup.
            dialog.fill(attached);
        });

    listView.setColour(juce::ListBox::backgroundColourId, spec::connection::dialog_background_color);
    listView.setRowHeight(rowHeight);
    listView.setViewModel(&connectionList);
    listView.setBounds(headerX, listY, getWidth() - 2 * headerX, listHeight);
    addAndMakeVisible(listView);

    addCancelButton(spec::global::dialog_cancel_button_title, Cancel);
    addConfirmButton(spec::connection::connect_button_text, true);

    // The arguments are ignored; updateConnect reads the selection from the model again.
    selectionFollowed_ = connectionList.selectionChanged.connect(
        [this](const juce::SparseSet<int>&, bool, bool) { updateConnect(); });
    // Sets the button's first state now that it has been added; the call made by the first fill
    // came before that.
    updateConnect();
}

ConnectionDialogComponent::~ConnectionDialogComponent()
{
    // Both subscriptions call back into this dialog, so they end while its members are still
    // alive.
    selectionFollowed_.disconnect();
    bindings.clear();
    // The view keeps a pointer to connectionList, which is declared after it and therefore
    // destroyed before it.
    listView.setViewModel(nullptr);
}

std::shared_ptr<interface::DeviceInfo> ConnectionDialogComponent::selectedDevice() const
{
    return connectionList.selectedDevice();
}

const char* ConnectionDialogComponent::pictureKey(interface::DeviceSpecificModel model)
{
    switch (model) {
    case interface::DeviceSpecificModel::BrantorVX50:
        return spec::connection::brantor_vx_50_icon_key;
    case interface::DeviceSpecificModel::DravikVX25:
        return spec::connection::dravik_vx_25_icon_key;
    // A model added to the enum lands here without a compiler warning.
    default:
        return spec::connection::brantor_vx_25_icon_key;
    }
}

std::string ConnectionDialogComponent::analyticsText(const std::vector<interface::DeviceInfo>& attached)
{
    // The leading bar stands even for an empty list, whose text is then "|".
    std::string text = "|";
    for (const interface::DeviceInfo& device : attached)
        text += device.name + "|";
    return text;
}

void ConnectionDialogComponent::fill(const std::vector<interface::DeviceInfo>& attached)
{
    std::vector<std::shared_ptr<ConnectionListItemObject>> rows;
    for (const interface::DeviceInfo& device : attached) {
        // A new image for each device, so a lookup that leaves it untouched gives a null picture,
        // not the previous row's.
        juce::Image picture;
        resources_.getImageForKey(pictureKey(device.model), picture);
        rows.push_back(std::make_shared<ConnectionListItemObject>(device, picture));
    }
    // The earlier selection is gone with the rows it named.
    connectionList.setItems(std::move(rows));
    // Called directly because selectionChanged is not yet connected during the first fill.
    updateConnect();
    // The first fill is tracked too, so opening the dialog reports the list once before it
    // changes.
    analytics::VaelAnalytics::instance().track(
        analytics::event_device_available, { { analytics::property_device_list, analyticsText(attached) } });
}

void ConnectionDialogComponent::updateConnect()
{
    confirmButton.setEnabled(selectedDevice() != nullptr);
}

} // namespace qoru::vael::ui
