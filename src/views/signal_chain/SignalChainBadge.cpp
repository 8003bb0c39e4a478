// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/signal_chain/SignalChainBadge.h"

#include "toolkit/font/FittedText.h"
#include "toolkit/style/SignalChain.h"

namespace qoru::vael::ui {

// Builds a framed text label and refits its font on each resize; the inner label ignores the
// mouse, so a click on the text lands on the badge.
SignalChainBadge::SignalChainBadge(const juce::String& text)
{
    namespace badge = spec::signal_chain::badge;
    borderColour.set(badge::stroke_color);
    border.set({ 1, 1, 1, 1 });
    label().setFont(badge::font());
    label().setBorderSize({ 0, 3, 0, 3 });
    label().setText(text, juce::dontSendNotification);
    label().setInterceptsMouseClicks(false, false);
    textColour.set(badge::font_color);
}

SignalChainBadge::~SignalChainBadge() = default;

void SignalChainBadge::resized()
{
    BorderedLabel::resized();
    // Starts from the full-size font, not the label's current one.
    fit_label(label(), spec::signal_chain::badge::font());
}

} // namespace qoru::vael::ui
