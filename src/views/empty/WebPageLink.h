// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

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

    // The page the link opens. Kept here rather than in the framework's own URL (setURL), whose
    // assignment copies an empty memory block through memcpy with null pointers.
    void setPage(const juce::URL& page);
    // The page, or null before setPage.
    const juce::URL* page() const noexcept { return page_ ? &*page_ : nullptr; }

protected:
    void clicked() override;

private:
    std::optional<juce::URL> page_;
};

} // namespace qoru::vael::ui
