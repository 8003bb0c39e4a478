// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

class App;

// The main window's content: the place of the editor's views and of the dialogs shown over them.
// This one holds no views yet; it paints the window's background with the editor's name.
//
// What the main window and its controller use of it: construction from the App, clearModals()
// and firmwareUpdateBusy(). Message thread only.
class RootLevelComponent : public juce::Component {
public:
    explicit RootLevelComponent(App& app);
    ~RootLevelComponent() override;

    // Dismisses open popup menus and closes the current dialog when its close-on flags share a bit
    // with `flags`.
    void clearModals(int flags);

    // Whether a firmware update is writing to an amplifier: quitting then waits for it.
    bool firmwareUpdateBusy() const;

    void paint(juce::Graphics& g) override;

private:
    App& app_;
};

} // namespace qoru::vael::ui
