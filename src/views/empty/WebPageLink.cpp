// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/empty/WebPageLink.h"

namespace qoru::vael::ui {

WebPageLink::WebPageLink() = default;

WebPageLink::~WebPageLink() = default;

void WebPageLink::clicked()
{
    if (open)
        open(getURL());
}

} // namespace qoru::vael::ui
