// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/list/ListItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// A row of one text (the settings categories, SimpleListViewModel's rows): the text from x = 10,
// centred vertically, in Font::defaultFont(14) and spec::global::unselected_font_color whether
// selected or not; selection shows only in the background. Takes no clicks itself nor on its
// label. Message thread only.
class SimpleListItem : public ListItem {
public:
    SimpleListItem();
    ~SimpleListItem() override;

    // Shows `text` (without notification) and lays the row out again.
    void item(juce::String text);
    const juce::String& text() const noexcept { return text_; }

    // The label: (10, (height - font height) / 2, width - 10, font height), the font height
    // truncated to whole points.
    void resized() override;

private:
    juce::String text_;
    juce::Label label_;
    juce::Font font_;
};

} // namespace qoru::vael::ui
