// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/base/WebLinkButton.h"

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
    // The result is not shown: a page that cannot be opened is logged by the launcher.
    if (page_.has_value() && page_->isWellFormed())
        browser_.open(page_->toString(true).toStdString());
}

} // namespace qoru::vael::ui
