// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace qoru::vael::ui {

// One entry of the editor's popup menus (DialogComponentManager::showPopupMenu).
struct PopupMenuItem {
    // The item text.
    std::string title;
    // Run on the message thread when the item is chosen; nothing when empty.
    std::function<void()> action;
    // A description for the info view, when the item has one.
    std::optional<std::string> info;
    // A disabled item is shown but cannot be chosen.
    bool enabled = true;
};

} // namespace qoru::vael::ui
