// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <unordered_set>

namespace qoru::vael::ui {

// The pixel data of every picture that a showing component of the desktop's windows draws now: the
// image of each image component (image toggles and knob frames among them) and the three images of
// each image button. What the picture cache must keep (PictureCache::setShownPictures). Message
// thread only.
std::unordered_set<const juce::ImagePixelData*> shown_pictures();

// The same below one component (itself included when it shows).
void collect_shown_pictures(
    const juce::Component& component, std::unordered_set<const juce::ImagePixelData*>& into);

} // namespace qoru::vael::ui
