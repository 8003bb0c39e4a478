// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/controls/BorderedLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace qoru::vael::ui {

// A row of the editor's own popup menus, 260 x 44: its text indented by 36, white on the selected
// row colour while highlighted and grey on nothing otherwise, and a one-point line above every row
// but the first. setInfo() lets the info view describe it. Message thread only.
class PopupItemComponent : public juce::PopupMenu::CustomComponent {
public:
    PopupItemComponent(std::string text, bool first);
    ~PopupItemComponent() override;

    // The info view's title (the row's text) and description.
    void setInfo(std::string message);
    BorderedLabel& label() { return label_; }

    void getIdealSize(int& width, int& height) override;
    // Paints nothing itself: sets the label's colours for the highlight.
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    BorderedLabel label_;
};

} // namespace qoru::vael::ui
