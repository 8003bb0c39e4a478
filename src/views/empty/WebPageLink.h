// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qoru::vael::ui {

// A text link to a web page that hands its address to `open` when clicked, in place of the
// framework's own launch (which on Linux passes the address through a shell). The button's
// onClick runs after `open`. Message thread only.
class WebPageLink : public juce::HyperlinkButton {
public:
    WebPageLink();
    ~WebPageLink() override;

    // Opens the page in the desktop's browser; nothing happens while it is empty.
    std::function<void(const juce::URL&)> open;

protected:
    void clicked() override;
};

} // namespace qoru::vael::ui
