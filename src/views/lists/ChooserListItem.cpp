// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/lists/ChooserListItem.h"

#include "toolkit/property/Bind.h"
#include "toolkit/property/Converters.h"

#include <utility>

namespace qoru::vael::ui {

// Builds the shared parts of a chooser row and ties them to the row's own properties. Changes of
// textColours reach the name and changes of `selected` reach the check icon, so derived rows need
// not handle either. Their layout and content are left to the derived rows.
ChooserListItem::ChooserListItem(juce::Colour selectedText, juce::Colour unselectedText)
    : ListItem(selectedText, unselectedText)
{
    // Every connection below joins members of the row, so none needs keeping.
    image_.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(image_);

    nameLabel_.setColour(juce::Label::textColourId, unselectedText);
    bind(textColours, nameLabel_);
    nameLabel_.setJustificationType(juce::Justification::centredLeft);
    nameLabel_.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(nameLabel_);

    selectedIcon_.setInterceptsMouseClicks(false, false);
    // Added without being made visible; the binding on `selected` decides when it shows.
    addChildComponent(selectedIcon_);
    bind(selected, selectedIcon_, converters::Visible {});
}

ChooserListItem::~ChooserListItem() = default;

void ChooserListItem::setSelectedIcon(std::unique_ptr<juce::Drawable> icon)
{
    // Ownership moves to the icon component, so the caller needs a new drawable for each call.
    selectedIcon_.drawable(std::move(icon));
}

} // namespace qoru::vael::ui
