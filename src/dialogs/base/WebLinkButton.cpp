// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/base/WebLinkButton.h"

#include "dialogs/base/BrowserLaunch.h"

namespace qoru::vael::ui {

WebLinkButton::WebLinkButton() = default;

WebLinkButton::~WebLinkButton() = default;

void WebLinkButton::page(const juce::URL& url)
{
    // Made anew rather than assigned: see the class comment.
    page_.reset();
    page_.emplace(url);
}

juce::URL WebLinkButton::page() const
{
    return page_.value_or(juce::URL());
}

void WebLinkButton::clicked()
{
    if (page_.has_value() && page_->isWellFormed())
        launch_in_browser(*page_);
}

} // namespace qoru::vael::ui
