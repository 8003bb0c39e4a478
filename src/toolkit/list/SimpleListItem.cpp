// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/list/SimpleListItem.h"

#include "toolkit/font/Font.h"
#include "toolkit/style/Global.h"

#include <utility>

namespace qoru::vael::ui {

// Shows one line of text in a list row through a single label. item stores the text, passes it to
// the label and calls resized, which places the label by the height of the font chosen here.
SimpleListItem::SimpleListItem()
    : ListItem(spec::global::selected_font_color, spec::global::unselected_font_color)
    , font_(Font::defaultFont(14.0f))
{
    label_.setFont(font_);
    label_.setJustificationType(juce::Justification::centredLeft);
    label_.setColour(juce::Label::textColourId, spec::global::unselected_font_color);
    // A label's default border would push the text right of x = 10 and take height from a label
    // only as high as its font.
    label_.setBorderSize({ 0, 0, 0, 0 });
    addAndMakeVisible(label_);
    // Clicks pass through to the component behind the row.
    setInterceptsMouseClicks(false, false);
}

SimpleListItem::~SimpleListItem() = default;

void SimpleListItem::item(juce::String text)
{
    text_ = std::move(text);
    label_.setText(text_, juce::dontSendNotification);
    resized();
}

void SimpleListItem::resized()
{
    ListItem::resized();
    const int fontHeight = static_cast<int>(font_.getHeight());
    // With a row 44 high and a font height of 14, y is 15. A row narrower than 10 gets width 0
    // instead of a negative one.
    label_.setBounds(10, (getHeight() - fontHeight) / 2, juce::jmax(0, getWidth() - 10), fontHeight);
}

} // namespace qoru::vael::ui
