// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/settings/panels/QASlotsPanel.h"

#include "toolkit/font/Font.h"
#include "toolkit/layout/Baseline.h"
#include "toolkit/style/Info.h"
#include "toolkit/style/Settings.h"

namespace qoru::vael::ui {

namespace {

// Shows the amplifier's footswitch slots as rows grouped under bank titles. A click only asks the
// settings model to browse for a preset; when the model emits qaSlotsChanged, buildLayout()
// discards the rows and makes new ones from the model's current values. The rows vector owns the
// row components while the layout only arranges them, so the layout has to be cleared before the
// rows are destroyed.
constexpr char infoTitle[] = "Footswitch Quick Access";
constexpr char infoMessage[]
    = "Click on the preset button for a bank to select a preset to be configured for "
      "the corresponding quick access slot.";

juce::String from_utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

void title_label(juce::Label& label, const std::string& text)
{
    label.setText(from_utf8(text), juce::dontSendNotification);
    label.setFont(spec::settings::row_title_font());
    label.setColour(juce::Label::textColourId, spec::settings::detail_header_font_color);
    label.setBorderSize({});
}

} // namespace

QASlotsPanel::BankHeader::BankHeader(const std::string& title)
{
    title_label(label, title);
    addAndMakeVisible(label);
}

void QASlotsPanel::BankHeader::resized()
{
    layout_baseline(label, 36, 16, getWidth() - 16);
}

QASlotsPanel::Slot::Slot(std::size_t index, Settings& settings)
{
    const unsigned long slot = static_cast<unsigned long>(index);
    borderColour.set(spec::settings::row_border_color);
    // The bottom line separates the rows; only the first slot of a bank also draws a top line,
    // since further down the row above already supplies one. With four slots per bank, slots 0 and
    // 4 get the top line and slot 5 does not.
    border.set(juce::BorderSize<int>(slot % settings.qaSlotsPerBank() == 0 ? 1 : 0, 0, 1, 0));
    title_label(label, settings.nameForQaSlot(slot));
    label.setJustificationType(juce::Justification::centredRight);
    button.setButtonText(from_utf8(settings.presetNameForQaSlot(slot)));
    // "07: " and a name of up to sixteen characters must fit the 160-point button.
    button.setButtonFont(Font::defaultFont(13.0f));
    button.setColour(juce::DrawableButton::textColourId, spec::settings::row_title_color);
    button.onClick = [&settings, slot] { settings.browsePresetForQaSlot(slot); };
    addAndMakeVisible(label);
    addAndMakeVisible(button);
}

void QASlotsPanel::Slot::resized()
{
    TalsenComponent::resized();
    layout_baseline(label, 42, 13, 28);
    button.setBounds(54, 13, 160, 48);
}

QASlotsPanel::QASlotsPanel(Settings& settings, Resources& resources)
    : header(
        spec::settings::header_text_footswitch, resources.getDrawableForKey(spec::settings::icon_left_caret))
    , settings_(settings)
{
    layout.packStart.set(true);
    getProperties().set(spec::info::title_property, infoTitle);
    getProperties().set(spec::info::message_property, infoMessage);
    headerClicked_ = header.clicked().onClick.connect([this] {
        if (settings_.category.value() != Settings::Category::General)
            settings_.category.set(Settings::Category::General);
    });
    background.set(spec::settings::row_background_color);
    setBorderedChild(&layout);
    layout.add(header, headerHeight);
    slotsChanged_ = settings_.qaSlotsChanged.connect([this] { buildLayout(); });
    buildLayout();
}

QASlotsPanel::~QASlotsPanel()
{
    // The rows are declared after the layout and would be destroyed first, so the layout lets go
    // of them here while they still exist.
    layout.clear();
    while (!rows.empty())
        rows.pop_back();
}

void QASlotsPanel::buildLayout()
{
    layout.clear();
    layout.add(header, headerHeight);
    contentHeight_ = headerHeight;
    while (!rows.empty())
        rows.pop_back();
    const unsigned long perBank = settings_.qaSlotsPerBank();
    // Needs a non-zero number of slots per bank. With four per bank, slot 4 opens "Bank 2" (4 / 4
    // + 1), and eight slots give a contentHeight_ of 65 + 2 * 48 + 8 * 74 = 753.
    for (unsigned long i = 0; i < settings_.qaSlotCount.value(); ++i) {
        if (i % perBank == 0)
            addLayoutRow(
                std::make_unique<BankHeader>("Bank " + std::to_string(i / perBank + 1)), bankHeaderHeight);
        addLayoutRow(std::make_unique<Slot>(i, settings_), slotHeight);
    }
    // A rebuild can leave the page's size unchanged, and JUCE then sends no resize, so the new
    // rows are placed explicitly.
    layout.resized();
}

void QASlotsPanel::addLayoutRow(std::unique_ptr<juce::Component> component, int height)
{
    // The layout takes its reference first, because the move below leaves the pointer null.
    layout.add(*component, height);
    contentHeight_ += height;
    rows.push_back(std::move(component));
}

} // namespace qoru::vael::ui
