// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/components/ShownPictures.h"

#include "toolkit/controls/PictureComponent.h"

namespace qoru::vael::ui {

namespace {

// Gathers the pixel data now on screen as a set of raw pointers, so an image shared by several
// components counts once. Both collecting functions end in the same recursive walk: one starts it
// at each desktop window, the other only after checking the component's ancestors. The pointers
// own nothing and serve as identities.
void add(const juce::Image& image, std::unordered_set<const juce::ImagePixelData*>& into)
{
    if (const auto* pixels = image.getPixelData())
        into.insert(pixels);
}

// Below a component known to be in a window: only the visible flags matter.
void collect_visible(const juce::Component& component, std::unordered_set<const juce::ImagePixelData*>& into)
{
    if (!component.isVisible())
        return;
    if (const auto* picture = dynamic_cast<const PictureComponent*>(&component);
        picture != nullptr && picture->drawnPicture().isValid()) {
        // A rendition on screen needs nothing more of its picture.
        add(picture->drawnPicture(), into);
    } else if (const auto* image = dynamic_cast<const juce::ImageComponent*>(&component)) {
        add(image->getImage(), into);
    } else if (const auto* button = dynamic_cast<const juce::ImageButton*>(&component)) {
        // Hovering or pressing can switch the button to another of its images at any moment, so
        // all three count as shown.
        add(button->getNormalImage(), into);
        add(button->getOverImage(), into);
        add(button->getDownImage(), into);
    }
    for (const auto* child : component.getChildren())
        collect_visible(*child, into);
}

} // namespace

bool shows_in_a_window(const juce::Component& component)
{
    const juce::Component* outermost = &component;
    for (const juce::Component* at = &component; at != nullptr; at = at->getParentComponent()) {
        if (!at->isVisible())
            return false;
        // Ends as the topmost ancestor, or the component itself when it has no parent.
        outermost = at;
    }
    return outermost->isOnDesktop();
}

void collect_shown_pictures(
    const juce::Component& component, std::unordered_set<const juce::ImagePixelData*>& into)
{
    // The walk looks only downwards, so without this test a visible child of a hidden parent would
    // be counted.
    if (shows_in_a_window(component))
        collect_visible(component, into);
}

std::unordered_set<const juce::ImagePixelData*> shown_pictures()
{
    std::unordered_set<const juce::ImagePixelData*> shown;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (const auto* window = desktop.getComponent(i))
            collect_visible(*window, shown);
    return shown;
}

} // namespace qoru::vael::ui
