// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/mouse/DraggingHandCursor.h"

namespace qoru::vael::ui {

namespace {

// The hand in picture pixels: four fingers side by side above the palm, the thumb reaching out to
// the left. The parts overlap, so the outline is drawn around all of them before they are filled.
juce::Path hand()
{
    juce::Path path;
    constexpr float fingerWidth = 3.2f;
    constexpr float fingerGap = 0.6f;
    constexpr float firstFingerX = 6.0f;
    const float tops[] = { 5.0f, 3.0f, 3.5f, 5.5f };
    for (int i = 0; i < 4; ++i) {
        const float x = firstFingerX + static_cast<float>(i) * (fingerWidth + fingerGap);
        path.addRoundedRectangle(x, tops[i], fingerWidth, 13.0f - tops[i], fingerWidth / 2.0f);
    }
    path.addRoundedRectangle(6.0f, 10.0f, 4.0f * fingerWidth + 3.0f * fingerGap, 10.0f, 3.5f);
    juce::Path thumb;
    thumb.addRoundedRectangle(-1.6f, -5.5f, 3.2f, 8.0f, 1.6f);
    path.addPath(thumb, juce::AffineTransform::rotation(-0.8f).translated(5.5f, 15.5f));
    return path;
}

// One cursor for every handle. Deleted with the framework's other objects at shutdown, before the
// display it was made on closes.
class SharedHandCursor : public juce::DeletedAtShutdown {
public:
    ~SharedHandCursor() override { clearSingletonInstance(); }

    const juce::MouseCursor cursor { dragging_hand_picture(), dragging_hand_hot_spot.x,
        dragging_hand_hot_spot.y };

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL(SharedHandCursor)
};

JUCE_IMPLEMENT_SINGLETON(SharedHandCursor)

} // namespace

juce::Image dragging_hand_picture()
{
    juce::Image picture(juce::Image::ARGB, dragging_hand_size, dragging_hand_size, true);
    juce::Graphics g(picture);
    const juce::Path shape = hand();
    g.setColour(juce::Colour(0xff1a1a1a));
    g.strokePath(shape, juce::PathStrokeType(2.0f, juce::PathStrokeType::curved));
    g.setColour(juce::Colours::white);
    g.fillPath(shape);
    return picture;
}

juce::MouseCursor dragging_hand_cursor()
{
    return SharedHandCursor::getInstance()->cursor;
}

} // namespace qoru::vael::ui
