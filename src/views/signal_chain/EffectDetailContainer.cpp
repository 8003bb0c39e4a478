// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/signal_chain/EffectDetailContainer.h"

#include "app/SignalChain.h"
#include "app/VaelAnalytics.h"
#include "assets/Resources.h"
#include "base/LogEscape.h"
#include "base/StringUtil.h"
#include "model/NodeModel.h"
#include "toolkit/analytics/AnalyticsNames.h"
#include "toolkit/controls/ParameterInputFilter.h"
#include "toolkit/font/FittedText.h"
#include "toolkit/layout/Baseline.h"
#include "toolkit/style/DetailView.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Info.h"
#include "toolkit/style/Names.h"
#include "views/bars/BarHelpers.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace qoru::vael::ui {

namespace {

constexpr int swap_button_width = 128;
constexpr int swap_button_height = 45;
constexpr int swap_icon_size = 24;
// The picture's area: its left and top edge, and what the fitting area keeps free around it.
constexpr int picture_left = 100;
constexpr int picture_top = 150;
// Where the cables meet an effect pedal, in pixels of its detail picture, and their overlap.
constexpr float cable_y_in_picture = 567.0f;
constexpr int cable_overlap = 5;

// The button font, smaller where this system's default face would not fit either text beside the
// icon (the text starts at twice the icon's margin plus its width).
juce::Font swap_button_font()
{
    juce::Font font = spec::global::button_font();
    const float margin = static_cast<float>(swap_button_height - swap_icon_size) / 2.0f;
    const float room
        = static_cast<float>(swap_button_width) - 2.0f * margin - static_cast<float>(swap_icon_size) - margin;
    const float widest = std::max(font.getStringWidthFloat(spec::detail_view::swap_button_amp_text),
        font.getStringWidthFloat(spec::detail_view::swap_button_effect_text));
    if (widest > room)
        font = font.withHeight(font.getHeight() * room / widest);
    return font;
}

juce::String to_juce(const std::string& text)
{
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

} // namespace

EffectDetailContainer::EffectDetailContainer(
    SignalChain& signalChain_, const ZELTExtensionManager& zelt, const Resources& resources)
    : signalChain(signalChain_)
    , skeuoComponent(zelt, resources)
{
    namespace detail = spec::detail_view;
    connections_.emplace_back(
        editable.connect([this](const bool& value) { interceptor.setVisible(!value); }));
    set_help_texts(*this, spec::info::detail_title, spec::info::detail_info);
    interceptor.onMouseDown = [this](const juce::MouseEvent&) { editAttempted(); };
    fillWith(spec::global::background_color);
    connections_.emplace_back(
        signalChain.active.connect([this](const SignalChain::Active&) { setupForFocusedNode(); }));

    skeuoComponent.setValueHandler([this](const std::string& talsenId, const std::string& nodeId,
                                       const std::string& parameterId, double value) {
        signalChain.outgoingParameterHandler(talsenId, nodeId, parameterId, value);
        listenToDisplayText(nodeId, parameterId);
    });
    valueLabel.addListener(this);

    swapButton.setImages(resources.getDrawableForKey(detail::swap_button_icon_key).get());
    swapButton.setImageSize(swap_icon_size, swap_icon_size);
    swapButton.setButtonFont(swap_button_font());
    swapButton.setColour(juce::DrawableButton::textColourId, detail::swap_button_text_color);
    swapButton.setSize(swap_button_width, swap_button_height);

    categoryLabel.setFont(detail::header_font());
    categoryLabel.setJustificationType(juce::Justification::centredLeft);
    categoryLabel.setColour(juce::Label::textColourId, detail::header_text_color);
    categoryLabel.setBorderSize({});
    titleLabel.setFont(detail::title_font());
    titleLabel.setJustificationType(juce::Justification::centredLeft);
    titleLabel.setColour(juce::Label::textColourId, detail::title_text_color);
    titleLabel.setBorderSize({});

    for (auto [cable, key] : { std::pair { &leftCable, detail::left_pedal_cable_image_key },
             std::pair { &rightCable, detail::right_pedal_cable_image_key } }) {
        juce::Image image;
        resources.getSharedImageForKey(key, image);
        cable->setImage(image, juce::RectanglePlacement::stretchToFit);
        cable->setSize(image.getWidth(), image.getHeight());
        cable->setInterceptsMouseClicks(false, false);
    }

    addChildComponent(leftCable);
    addChildComponent(rightCable);
    addAndMakeVisible(swapButton);
    addAndMakeVisible(categoryLabel);
    addAndMakeVisible(titleLabel);
    addAndMakeVisible(skeuoComponent);
    addChildComponent(interceptor);
    addChildComponent(valueLabel);
}

EffectDetailContainer::~EffectDetailContainer()
{
    for (auto& text : displayTexts_)
        text.removeListener(this);
    valueLabel.removeListener(this);
}

void EffectDetailContainer::setupForFocusedNode()
{
    const std::string id = signalChain.active.value().focusedNodeId;
    if (id.empty())
        return;
    try {
        // Copies: the preset may be replaced while the view uses them.
        SignalChain::Active active = signalChain.active.value();
        const model::NodeModel node = active.model.nodeModelChainer().nodeModelForId(id);
        // The same node of the same unit (a report of a value, a bypass or the focus): the knobs
        // follow the new cells, and nothing is built or laid out again.
        if (skeuoComponent.shows(EffectSkeuoComponent::unitOf(node, false), true)) {
            skeuoComponent.referTo(node, active.nodeTree.node(id));
            return;
        }
        categoryLabel.setText(to_juce(qoru::string::to_upper_case(spec::names::category_display_name(id))),
            juce::dontSendNotification);
        titleLabel.setText(
            to_juce(qoru::string::to_upper_case(node.infoModel().displayName())), juce::dontSendNotification);
        skeuoComponent.setup(node, true, false, active.nodeTree.node(id));
        valueLabel.setVisible(false);
        skeuoComponent.setKnobValueLabel(valueLabel);
        swapButton.onClick = [this, id] { signalChain.swapNode(id); };
        skeuoComponent.getBypassButton().onClick = [this, id] { signalChain.bypassNode(id); };
        resized();
    } catch (const std::exception& e) {
        SPDLOG_ERROR("Could not setup focused node!\n\t{}", qoru::log_escape(e.what()));
    }
}

void EffectDetailContainer::listenToDisplayText(const std::string& nodeId, const std::string& parameterId)
{
    auto& tree = signalChain.active.value().nodeTree;
    const NodeObject* node = tree.findNode(nodeId);
    const ParameterValueObject* parameter = node != nullptr ? node->findParameter(parameterId) : nullptr;
    if (parameter == nullptr)
        return;
    // Texts that only this view still holds belong to presets long gone.
    std::erase_if(displayTexts_, [this](juce::Value& text) {
        if (text.getValueSource().getReferenceCount() > 1)
            return false;
        text.removeListener(this);
        return true;
    });
    for (const auto& text : displayTexts_)
        if (text.refersToSameSourceAs(parameter->displayText))
            return;
    displayTexts_.emplace_back(parameter->displayText);
    displayTexts_.back().addListener(this);
}

void EffectDetailContainer::valueChanged(juce::Value& value)
{
    valueLabel.setText(value.toString(), juce::sendNotification);
}

void EffectDetailContainer::editorShown(juce::Label*, juce::TextEditor& editor)
{
    const auto* knob = dynamic_cast<const Knob*>(valueLabel.getComponent());
    if (knob == nullptr)
        return;
    const std::string& talsenId = skeuoComponent.getTalsenID();
    const std::string& parameterId = knob->getControlID();
    editor.setInputFilter(
        new ParameterInputFilter(signalChain.getParameterType(talsenId, parameterId)), true);
    editor.onTextChange = [this] { valueLabel.resized(); };
    editor.setColour(juce::TextEditor::focusedOutlineColourId, spec::global::transparent_color);

    juce::String start;
    const auto& tree = signalChain.active.value().nodeTree;
    if (const NodeObject* node = tree.findNode(skeuoComponent.getNodeID()))
        if (const ParameterValueObject* parameter = node->findParameter(parameterId))
            start = parameter->displayText.toString();
    const std::string units = signalChain.getParameterDisplayUnits(talsenId, parameterId);
    // "12.5 dB" opens as "12.5": the units and the space before them go. A text that does not end
    // in the units is left whole.
    if (!units.empty() && start.endsWith(to_juce(units)))
        start = start.dropLastCharacters(to_juce(units).length() + 1).trimEnd();
    editor.setText(start, true);
    editor.setHighlightedRegion({ 0, start.length() });
    valueLabel.resized();
}

void EffectDetailContainer::editorHidden(juce::Label*, juce::TextEditor& editor)
{
    // The editor holds the typed text after return or a loss of focus; the label itself takes the
    // editor's text only after this. Escape gives up the entry: the value stays as it was.
    if (valueLabel.isEntryCancelled()) {
        valueLabel.setVisible(false);
        return;
    }
    commitEntry(editor.getText());
}

void EffectDetailContainer::commitEntry(const juce::String& text)
{
    auto* knob = dynamic_cast<Knob*>(valueLabel.getComponent());
    if (knob != nullptr) {
        const std::string& talsenId = skeuoComponent.getTalsenID();
        const std::string parameterId = knob->getControlID();
        const std::string entry = text.toStdString();
        if (const auto normalized = signalChain.parameterEntryToNormalized(talsenId, parameterId, entry)) {
            knob->setValue(*normalized, juce::sendNotificationAsync);
            analytics::VaelAnalytics::instance().track(analytics::event_parameter_entry,
                { { analytics::property_effect_name, skeuoComponent.getDisplayName() },
                    { analytics::property_parameter_name, parameterId } });
        } else {
            analytics::VaelAnalytics::instance().track(analytics::error_parameter_entry,
                { { analytics::property_effect_name, skeuoComponent.getDisplayName() },
                    { analytics::property_parameter_name, parameterId },
                    { analytics::property_parameter_entry, entry } });
            SPDLOG_ERROR("Failed to parse parameter entry for {} {}, {}", qoru::log_escape(talsenId),
                qoru::log_escape(parameterId), qoru::log_escape(entry));
        }
    }
    // The editor is already detached from the label here, so hiding cannot re-enter its close.
    valueLabel.setVisible(false);
}

void EffectDetailContainer::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const juce::Point<float> intrinsic = skeuoComponent.getIntrinsicSize();
    const float iw = std::ceil(intrinsic.x);
    const float ih = std::ceil(intrinsic.y);

    // Before the first node there is nothing to place.
    if (iw > 0.0f && ih > 0.0f) {
        if (skeuoComponent.getDetailAlignment() == alignment::Horizontal::right) {
            // Runs to the right edge; the height limits the scale too, so the picture never leaves
            // the view at small sizes.
            const float aw = static_cast<float>(std::max(0, w - picture_left));
            const float ah = static_cast<float>(std::max(0, h - picture_top));
            const float s = std::min(aw / iw, ah / ih);
            skeuoComponent.setBounds(
                picture_left, picture_top, static_cast<int>(iw * s), static_cast<int>(ih * s));
        } else {
            const int aw = std::max(0, w - 2 * picture_left);
            const int ah = std::max(0, h - 2 * picture_top);
            const float s = std::min(static_cast<float>(aw) / iw, static_cast<float>(ah) / ih);
            const int fw = static_cast<int>(iw * s);
            const int fh = static_cast<int>(ih * s);
            const int hw = static_cast<int>(std::ceil(iw / 2.0f));
            const int hh = static_cast<int>(std::ceil(ih / 2.0f));
            if (fw < hw) {
                // Never below half size, but never wider than the view either: a picture whose
                // half is wider than the smallest window would otherwise be cut at both sides.
                int bw = hw;
                int bh = hh;
                if (bw > w && w > 0) {
                    bw = w;
                    bh = static_cast<int>(ih * static_cast<float>(w) / iw);
                }
                skeuoComponent.setBounds(w / 2 - bw / 2, std::max(picture_top, h / 2 - bh / 2), bw, bh);
            } else if (static_cast<float>(fw) > iw || static_cast<float>(fh) > ih) {
                const juce::Rectangle<int> natural(0, 0, static_cast<int>(iw), static_cast<int>(ih));
                skeuoComponent.setBounds(natural.withCentre(getLocalBounds().getCentre()));
            } else
                skeuoComponent.setBounds(
                    picture_left + aw / 2 - fw / 2, picture_top + ah / 2 - fh / 2, fw, fh);
        }
    }

    swapButton.setBounds(w - 16 - swap_button_width, 64, swap_button_width, swap_button_height);
    swapButton.toFront(false);
    layout_baseline(categoryLabel, 63, 36, w - 36);
    categoryLabel.toFront(false);
    // The label is at least as tall as its font, so the capitals keep their tops; a name wider
    // than half the view is set smaller, whole.
    const juce::Font title = spec::detail_view::title_font();
    titleLabel.setBounds(36, 73, w / 2, std::max(36, static_cast<int>(std::ceil(title.getHeight()))));
    fit_label(titleLabel, title);
    titleLabel.toFront(false);

    namespace detail = spec::detail_view;
    namespace info = spec::info;
    if (skeuoComponent.isAmp()) {
        swapButton.setButtonText(detail::swap_button_amp_text);
        set_help_texts(swapButton, info::swap_amp_title, info::swap_amp_info);
        leftCable.setVisible(false);
        rightCable.setVisible(false);
    } else {
        const float c = skeuoComponent.getScale();
        const auto picture = skeuoComponent.getBounds();
        const auto cableImage = leftCable.getImage();
        const int cw = static_cast<int>(std::ceil(static_cast<float>(cableImage.getWidth()) * c));
        const int ch = static_cast<int>(std::ceil(static_cast<float>(cableImage.getHeight()) * c));
        const int y = picture.getY() + static_cast<int>(std::floor(cable_y_in_picture * c));
        leftCable.setBounds(picture.getX() + cable_overlap - cw, y, cw, ch);
        rightCable.setBounds(picture.getRight() - cable_overlap, y, cw, ch);
        leftCable.setVisible(true);
        rightCable.setVisible(true);
        swapButton.setButtonText(detail::swap_button_effect_text);
        set_help_texts(swapButton, info::swap_effect_title, info::swap_effect_info);
    }

    interceptor.setBounds(getLocalBounds());
    interceptor.toFront(false);
    valueLabel.resized();
}

} // namespace qoru::vael::ui
