// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/empty/WebPageLink.h"

namespace qoru::vael::ui {

// Keeps a copy of the page and passes it to the `open` callback on a click; until both are set, a
// click calls nothing.
WebPageLink::WebPageLink() = default;

WebPageLink::~WebPageLink() = default;

void WebPageLink::setPage(const juce::URL& page)
{
    page_.emplace(page);
}

void WebPageLink::clicked()
{
    if (open && page_)
        open(*page_);
}

} // namespace qoru::vael::ui
