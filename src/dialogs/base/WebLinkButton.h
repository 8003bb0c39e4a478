// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// The framework's underlined link button, opening its page through launch_in_browser (no shell
// sees the address) instead of the framework's own launch. Message thread only.
class WebLinkButton : public juce::HyperlinkButton {
public:
    WebLinkButton();
    ~WebLinkButton() override;

    void clicked() override;
};

} // namespace qoru::vael::ui
