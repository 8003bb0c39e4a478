// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/lookandfeel/VaelLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// The menu bar inside the main window, whose menus open inside the window (as its children) rather
// than as windows of their own.
//
// A window manager answers a click into a window with a configure notice (openbox does, for the
// raise and its "click" action), and the framework closes every popup window over a window it hears
// that of, in case its native title bar is being dragged: a menu of the bar, which opens at the press,
// was closed again before it was ever seen. A menu inside the window is no such popup and stays. The
// bar paints with the editor's look. Message thread only.
class WindowMenuBar : public juce::MenuBarComponent {
public:
    explicit WindowMenuBar(juce::MenuBarModel* model);
    ~WindowMenuBar() override;

private:
    class InWindowMenus : public VaelLookAndFeel {
    public:
        juce::Component* getParentComponentForMenuOptions(const juce::PopupMenu::Options& options) override;
    };

    InWindowMenus lookAndFeel_;
};

} // namespace qoru::vael::ui
