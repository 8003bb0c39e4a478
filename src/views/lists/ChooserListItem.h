// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/controls/DrawableComponent.h"
#include "toolkit/list/ListItem.h"
#include "toolkit/property/Bindings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qoru::vael::ui {

// What the rows of the two choosers (SwapListItem, ConnectionListItem) share: a picture, a name
// whose colour follows the selection, and a check icon shown only while the row is selected. The
// rows add their row object, fonts, borders and layout. None of the parts takes mouse clicks, so
// the list box gets them. Message thread only.
class ChooserListItem : public ListItem {
public:
    ChooserListItem(juce::Colour selectedText, juce::Colour unselectedText);
    ~ChooserListItem() override;

    // The check icon's picture; the row takes it over.
    void setSelectedIcon(std::unique_ptr<juce::Drawable> icon);

    const juce::Label& nameLabel() const noexcept { return nameLabel_; }
    const juce::ImageComponent& image() const noexcept { return image_; }
    const DrawableComponent& selectedIcon() const noexcept { return selectedIcon_; }

protected:
    juce::Label nameLabel_;
    DrawableComponent selectedIcon_;
    juce::ImageComponent image_;
    // Bindings to the current row object; declared last, so they end first.
    Bindings bindings_;
};

} // namespace qoru::vael::ui
