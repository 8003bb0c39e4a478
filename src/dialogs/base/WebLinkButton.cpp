// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/base/WebLinkButton.h"

#include "dialogs/base/BrowserLaunch.h"

namespace qoru::vael::ui {

WebLinkButton::WebLinkButton() = default;

WebLinkButton::~WebLinkButton() = default;

void WebLinkButton::clicked()
{
    if (getURL().isWellFormed())
        launch_in_browser(getURL());
}

} // namespace qoru::vael::ui
