// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/XdgOpenLauncher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace qoru::vael::ui {

// The framework's underlined link button, opening its page through the editor's browser launcher
// (xdg-open with the address as its one argument: no shell sees it) instead of the framework's
// own launch, which runs the address through /bin/sh. The page is set with page(), not with
// the framework's setURL (whose copy of an address without form data trips over a null copy in
// the framework). Message thread only.
class WebLinkButton : public juce::HyperlinkButton {
public:
    WebLinkButton();
    ~WebLinkButton() override;

    void page(const juce::URL& url);
    // The page a click opens; an empty address before page() was called.
    juce::URL page() const;

    void clicked() override;

private:
    std::optional<juce::URL> page_;
    XdgOpenLauncher browser_;
};

} // namespace qoru::vael::ui
