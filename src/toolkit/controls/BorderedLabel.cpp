// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/BorderedLabel.h"

#include "toolkit/font/Font.h"
#include "toolkit/style/Global.h"

namespace qoru::vael::ui {

// Wires a centred label into the bordered base component as its child. Later changes of
// `textColour` are forwarded to the label, whose first colour is set on it directly.
BorderedLabel::BorderedLabel()
{
    textColour.connect(
        [this](const juce::Colour& colour) { label_.setColour(juce::Label::textColourId, colour); });
    borderColour.set(spec::global::border_stroke_color);
    border.set({ 1, 1, 1, 1 });
    label_.setJustificationType(juce::Justification::centred);
    label_.setFont(Font::defaultFont(14.0f));
    label_.setColour(juce::Label::textColourId, spec::global::dialog_header_text_color);
    // Takes away the label's default inset, so the text can use its full width.
    label_.setBorderSize({});
    setBorderedChild(&label_);
}

BorderedLabel::~BorderedLabel() = default;

} // namespace qoru::vael::ui
