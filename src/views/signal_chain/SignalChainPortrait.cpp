// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/signal_chain/SignalChainPortrait.h"

#include "views/signal_chain/CableRenderer.h"

namespace qoru::vael::ui {

namespace {

// Stacks the chain downwards in a fixed point grid, with no scaling. Pre-effects start at the top,
// and the y of their last row shifts the amplifier and everything after it. Cable heights go to
// one CableRenderer in top-to-bottom order while the pedals are placed, so placing and drawing
// must stay in step.
constexpr int pedal_width = 44;
constexpr int pedal_height = 71;
constexpr int row_pitch = 111;
constexpr int left_x = 47;
constexpr int column_pitch = 60;
// Below a row's top: the cable into the row, and the one back out of it.
constexpr int cable_in = 40;
constexpr int cable_out = 95;

} // namespace

SignalChainPortrait::SignalChainPortrait(
    SignalChain& signalChain_, const ZELTExtensionManager& zelt_, const Resources& resources_)
    : SignalChainComponent(signalChain_, zelt_, resources_)
{
}

SignalChainPortrait::~SignalChainPortrait() = default;

// Five pedals from top 0 sit in rows at y 0, 111 and 222, and 222 is returned. The cable out of
// the last row is left to the caller, since only the pre-effects have something below them to lead
// to.
int SignalChainPortrait::layoutEffectChain(
    std::size_t first, std::size_t last, int top, CableRenderer& renderer)
{
    int row = 0;
    int y = top;
    for (std::size_t i = 0; first + i < last && first + i < effects.size(); ++i) {
        // A new row begins at every even index but the first; y still holds the previous row here,
        // so its outgoing cable is added before moving down.
        if (i >= 2 && i % 2 == 0) {
            renderer.cable(y + cable_out);
            ++row;
        }
        y = top + row_pitch * row;
        if (i % 2 == 0)
            renderer.cable(y + cable_in);
        effects[first + i]->setBounds(
            left_x + column_pitch * static_cast<int>(i % 2), y, pedal_width, pedal_height);
    }
    return y;
}

void SignalChainPortrait::performLayout()
{
    CableRenderer renderer(getWidth(), getHeight(), 3.0f, true);

    int lastY = 0;
    preVerticalCenter = 0;
    if (preCount > 0) {
        lastY = layoutEffectChain(0, preCount, 0, renderer);
        renderer.cable(lastY + cable_out);
        preVerticalCenter = (lastY + pedal_height) / 2;
    }

    // The amplifier always follows the pre-effects: resized() counts them up to it.
    effects[*ampIndex]->setBounds(19, lastY + row_pitch, 160, 134);
    renderer.cable(lastY + 181);
    // The box's top offset, 111, plus half its height, 67.
    ampVerticalCenter = lastY + 178;
    renderer.cable(lastY + 275);

    postVerticalCenter = 0;
    if (postCount > 0) {
        const int top = lastY + 291;
        const int lastPostY = layoutEffectChain(*ampIndex + 1, effects.size(), top, renderer);
        // One post-effect after a single pre-effect row has top 291 and centre 291 + 71 / 2 = 326.
        postVerticalCenter = top + (lastPostY - top + pedal_height) / 2;
    }

    runs = renderer.getRuns();
    cables.drawable(renderer.finish());
}

} // namespace qoru::vael::ui
