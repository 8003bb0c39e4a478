// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <unordered_set>

namespace qoru::vael::ui {

// The pixel data of every picture that a showing component of the desktop's windows draws now: the
// image of each image component (image toggles and knob frames among them; of a picture component,
// what it drew last, the rendition in place of the picture) and the three images of
// each image button. What the picture cache must keep (PictureCache::setShownPictures). Message
// thread only.
std::unordered_set<const juce::ImagePixelData*> shown_pictures();

// The same below one component (itself included when it shows).
void collect_shown_pictures(
    const juce::Component& component, std::unordered_set<const juce::ImagePixelData*>& into);

// Whether the component and all its parents are visible and the outermost is on the desktop: what
// juce::Component::isShowing answers, except that a minimised window counts as showing here.
// isShowing asks the X server whether the window is minimised, a round trip for every call; this
// asks nothing, so it suits checks made for many components at a time.
bool shows_in_a_window(const juce::Component& component);

} // namespace qoru::vael::ui
