// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/effect/ChangeEffectDialogComponent.h"

#include "base/StringUtil.h"
#include "toolkit/controls/DrawableComponent.h"
#include "toolkit/font/Font.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Swap.h"

#include <memory>
#include <utility>

namespace qoru::vael::ui {

namespace {

constexpr int width = 448;
constexpr int height = 703;
constexpr char ampCategory[] = "amp";
constexpr char swapAmpTitle[] = "SWAP AMP";
constexpr char newPresetTitle[] = "NEW PRESET";
constexpr int messageX = 19;
constexpr int messageY = 76;
constexpr int messageHeight = 14;
constexpr int listX = 18;
constexpr int listY = 104;
// The list ends this far above the bottom edge, clear of the buttons.
constexpr int listBottomGap = 101;
constexpr int placeholderWidth = 27;
constexpr int placeholderHeight = 44;
// A row's name sits 21 points down, 20 high: a 62-point row centres it beside the centred
// thumbnail (and eight rows fill the list).
constexpr int rowHeight = 62;

juce::String from_utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

} // namespace

ChangeEffectDialogComponent::ChangeEffectDialogComponent(
    std::vector<EffectItem> candidates, Resources& resources, const std::string& categoryName, bool swapping)
    : swapList(resources)
    , items(std::move(candidates))
{
    setBounds(0, 0, width, height);
    addHeaderTitle(headerText(categoryName, swapping), true);

    messageLabel.setComponentID("message");
    messageLabel.setName("message");
    messageLabel.setText(
        from_utf8(categoryName == ampCategory ? spec::swap::amp_message : spec::swap::effect_message),
        juce::dontSendNotification);
    messageLabel.setFont(Font::heavyFont(static_cast<float>(messageHeight)));
    messageLabel.setJustificationType(juce::Justification::left);
    messageLabel.setColour(juce::Label::textColourId, spec::global::dialog_title_text_color);
    messageLabel.setBorderSize({});
    messageLabel.setBounds(messageX, messageY, getWidth() - messageX, messageHeight);
    addAndMakeVisible(messageLabel);

    initializeListView(resources);
    initializeButtons(swapping);
}

ChangeEffectDialogComponent::~ChangeEffectDialogComponent()
{
    delayedAction.cancel();
    picks_.disconnect();
    listView.setViewModel(nullptr);
}

std::string ChangeEffectDialogComponent::headerText(const std::string& categoryName, bool swapping)
{
    if (!swapping)
        return newPresetTitle;
    if (categoryName == ampCategory)
        return swapAmpTitle;
    return qoru::string::to_upper_case(categoryName);
}

void ChangeEffectDialogComponent::initializeListView(Resources& resources)
{
    picks_.disconnect();
    delayedAction.cancel();

    const juce::Displays& displays = juce::Desktop::getInstance().getDisplays();
    const juce::Displays::Display* display = displays.getDisplayForRect(getParentMonitorArea());
    const double scale = display != nullptr ? display->scale : 1.0;
    juce::Image placeholder;
    if (const std::unique_ptr<juce::Drawable> pedal = resources.getDrawableForKey(spec::swap::item_icon_name))
        placeholder = rasterize(*pedal, placeholderWidth, placeholderHeight, scale);

    std::vector<std::shared_ptr<SwapListItemObject>> rows;
    int selectedRow = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        rows.push_back(std::make_shared<SwapListItemObject>(
            items[i].name, items[i].image.isValid() ? items[i].image : placeholder));
        if (items[i].selected)
            selectedRow = static_cast<int>(i);
    }
    swapList.setItems(std::move(rows));
    // Before the handler is connected: the preselection applies nothing.
    swapList.selectSingleRow(selectedRow, false);
    // Placed before it shows the model, so the preselected row is scrolled into view at the
    // list's real size.
    listView.setBounds(listX, listY, getWidth() - 2 * listX, getHeight() - listY - listBottomGap);
    listView.setOutlineThickness(1);
    listView.setRowHeight(rowHeight);
    listView.setViewModel(&swapList);

    picks_ = swapList.singleRowSelected.connect([this](int row, bool byUser, bool fromKeyboard) {
        if (byUser)
            picked(row, fromKeyboard);
    });

    listView.scrollToEnsureRowIsOnscreen(selectedRow);
    addAndMakeVisible(listView);
}

void ChangeEffectDialogComponent::initializeButtons(bool swapping)
{
    addConfirmButton(spec::swap::done_button_title, swapping);
    if (swapping)
        addCancelButton(spec::global::dialog_cancel_button_title, Cancel);
}

void ChangeEffectDialogComponent::picked(int row, bool fromKeyboard)
{
    if (row < 0 || static_cast<std::size_t>(row) >= items.size())
        return;
    listView.scrollToEnsureRowIsOnscreen(row);
    // A copy: the action may outlive a later change of the items.
    std::function<void()> apply = items[static_cast<std::size_t>(row)].action;
    if (fromKeyboard) {
        // A pick made in the shown dialog belongs to it: once the dialog has ended, whatever its
        // result, a pick still waiting is dropped (the flow may already have undone the swap).
        const bool shown = isCurrentlyModal(false);
        delayedAction.execute(
            [this, shown, apply = std::move(apply)] {
                if (shown && !isCurrentlyModal(false))
                    return;
                if (apply)
                    apply();
            },
            keyboardDelay);
        return;
    }
    delayedAction.cancel();
    if (apply)
        apply();
}

} // namespace qoru::vael::ui
