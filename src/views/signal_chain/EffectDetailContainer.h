// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/components/InterceptorComponent.h"
#include "toolkit/components/TalsenComponent.h"
#include "toolkit/controls/DrawableButton.h"
#include "toolkit/controls/PictureComponent.h"
#include "toolkit/controls/TooltipLabel.h"
#include "toolkit/property/Property.h"
#include "toolkit/signal/ScopedConnection.h"
#include "toolkit/signal/Signal.h"
#include "views/signal_chain/EffectSkeuoComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace qoru::vael::ui {

class Resources;
class SignalChain;
class ZELTExtensionManager;

// The effect detail view (main view 1): the focused node of the preset being edited as one large
// picture whose knobs the user turns, under an upper-case category header and model title, with a
// swap button at the top right, pedal cables on both sides of an effect, and a value label next to
// the knob being turned through which a value can be typed (double-click a knob).
//
// It rebuilds itself for SignalChain's focused node on every emission of `active`. While
// `editable` is false a transparent cover takes every press (emitting editAttempted) so nothing
// below it changes. Knob changes go to SignalChain::outgoingParameterHandler; the value label then
// follows the parameter's display text, which the main window's controller keeps up to date.
// Message thread only; the references must outlive the view.
class EffectDetailContainer : public TalsenComponent,
                              private juce::Value::Listener,
                              private juce::Label::Listener {
public:
    EffectDetailContainer(
        SignalChain& signalChain, const ZELTExtensionManager& zelt, const Resources& resources);
    ~EffectDetailContainer() override;

    // True at start; false covers the view.
    Property<bool> editable { true };
    // A press on the cover.
    Signal<void()> editAttempted;

    // Rebuilds the view for the active preset's focused node; nothing for an empty focus. A
    // failure is logged and leaves what was already changed.
    void setupForFocusedNode();
    // The node shown.
    const std::string& getNodeID() const { return skeuoComponent.getNodeID(); }

    void resized() override;

    // The parts, for the owner's wiring and for tests.
    EffectSkeuoComponent& skeuo() { return skeuoComponent; }
    TooltipLabel& valueDisplay() { return valueLabel; }
    DrawableButton& swap() { return swapButton; }
    juce::Label& category() { return categoryLabel; }
    juce::Label& title() { return titleLabel; }
    juce::ImageComponent& leftCableImage() { return leftCable; }
    juce::ImageComponent& rightCableImage() { return rightCable; }
    InterceptorComponent& cover() { return interceptor; }

private:
    // The display text of a parameter reached the label.
    void valueChanged(juce::Value& value) override;
    void labelTextChanged(juce::Label*) override { }
    void editorShown(juce::Label* label, juce::TextEditor& editor) override;
    void editorHidden(juce::Label* label, juce::TextEditor& editor) override;
    // Follows the display text of that parameter of the active preset from now on.
    void listenToDisplayText(const std::string& nodeId, const std::string& parameterId);
    void commitEntry(const juce::String& text);

    SignalChain& signalChain;
    InterceptorComponent interceptor;
    juce::Label categoryLabel;
    juce::Label titleLabel;
    TooltipLabel valueLabel;
    EffectSkeuoComponent skeuoComponent;
    DrawableButton swapButton;
    PictureComponent leftCable;
    PictureComponent rightCable;
    // Display texts followed; a copy keeps the listener attached. Texts of presets nobody else
    // holds any more are dropped as new ones come.
    std::vector<juce::Value> displayTexts_;
    std::vector<ScopedConnection> connections_;
};

} // namespace qoru::vael::ui
