// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/empty/NoEffectContainer.h"

#include "app/SignalChain.h"
#include "assets/Resources.h"
#include "base/StringUtil.h"
#include "toolkit/layout/Baseline.h"
#include "toolkit/style/DetailView.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Names.h"
#include "toolkit/style/NoEffect.h"

#include <spdlog/spdlog.h>

#include <exception>

namespace qoru::vael::ui {

namespace {

// Builds the panel for an empty effect slot once, in the constructor, and then re-aims it each
// time the signal chain emits. An emission leads to setupForFocusedNode, which checks the focused
// id, writes the header and replaces the button's click handler. A click goes straight to the
// signal chain with the id stored in that handler, so nothing is looked up at click time. Layout
// is fixed in size: a centred block holds message and button, and the header is placed separately.
constexpr int messageHeight = 76;
// Wide enough for the icon, its margins and "Add Effect" in this desktop's default face, which runs
// wider than the face the 126-point button was drawn for (there the text touched the right edge).
constexpr int buttonWidth = 140;
constexpr int buttonHeight = 44;
constexpr int iconSize = 16;
constexpr int blockWidth = 420;
// The message and the button row take 76 + 44 = 120 of these points.
constexpr int blockHeight = 121;
constexpr int headerBaseline = 63;
constexpr int headerX = 36;

} // namespace

NoEffectContainer::NoEffectContainer(SignalChain& signalChain, Resources& resources)
    : signalChain_(signalChain)
{
    fillWith(spec::global::background_color);
    // The connected lambda captures `this`, and the signal chain outlives the container, so the
    // connection is held in a member. followActive_ is declared last and is therefore destroyed
    // first, before the label and button the handler writes to.
    followActive_
        = Binding(signalChain_.active.connect([this](const SignalChain::Active&) { setupForFocusedNode(); }));

    const auto plus = resources.getDrawableForKey(spec::no_effect::add_icon_key);
    addEffect_.setImages(plus.get());
    addEffect_.setButtonFont(spec::no_effect::button_font());
    addEffect_.setButtonText(spec::no_effect::add_button_text);
    addEffect_.setColour(
        juce::DrawableButton::backgroundColourId, spec::no_effect::add_button_background_color);
    addEffect_.setColour(juce::DrawableButton::textColourId, spec::no_effect::add_button_text_color);
    addEffect_.setImageSize(iconSize, iconSize);

    message_.setFont(spec::no_effect::detail_font());
    message_.setText(spec::no_effect::detail_text, juce::dontSendNotification);
    message_.setColour(juce::Label::textColourId, spec::no_effect::label_text_color);
    message_.setJustificationType(juce::Justification::centred);

    categoryLabel_.setFont(spec::detail_view::header_font());
    categoryLabel_.setJustificationType(juce::Justification::centredLeft);
    categoryLabel_.setColour(juce::Label::textColourId, spec::detail_view::header_text_color);
    // A label's default border would push the text right of headerX.
    categoryLabel_.setBorderSize({});

    column_.add(message_, messageHeight);
    // The button sits in a row of its own so that it can have its own width inside the 420-point
    // column.
    buttonRow_.add(addEffect_, buttonWidth);
    column_.add(buttonRow_, buttonHeight);
    addAndMakeVisible(column_);
    addAndMakeVisible(categoryLabel_);
}

NoEffectContainer::~NoEffectContainer() = default;

void NoEffectContainer::setupForFocusedNode()
{
    try {
        // A copy, because the click handler below keeps the id after this emission has passed.
        const std::string id = signalChain_.active.value().focusedNodeId;
        if (id.empty())
            return;
        // Only to learn that the preset has this node: an unknown id ends the set-up here.
        (void)signalChain_.active.value().model.nodeModelChainer().nodeModelForId(id);
        categoryLabel_.setText(
            juce::String::fromUTF8(
                qoru::string::to_upper_case(spec::names::category_display_name(id)).c_str()),
            juce::dontSendNotification);
        // Assigned only after the lookup and the header text have succeeded, so a throw in either
        // leaves the old click target in place. The id is captured by value and the chain by
        // reference.
        addEffect_.onClick = [&chain = signalChain_, id] { chain.swapNode(id); };
        resized();
    } catch (const std::exception& e) {
        SPDLOG_ERROR("Could not setup focused node!\n\t{}", e.what());
    }
}

void NoEffectContainer::resized()
{
    TalsenComponent::resized();
    // In a 1000 x 600 container the block lands at x (1000 - 420) / 2 = 290 and y (600 - 121) / 2
    // = 239. A container narrower than 420 gives a negative x, so the block overhangs both sides
    // equally.
    column_.setBounds(
        (getWidth() - blockWidth) / 2, (getHeight() - blockHeight) / 2, blockWidth, blockHeight);
    layout_baseline(categoryLabel_, headerBaseline, headerX, getWidth() - headerX);
    // False keeps the label from taking keyboard focus as it is raised above the column.
    categoryLabel_.toFront(false);
}

} // namespace qoru::vael::ui
