// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace qoru::vael::ui::spec::names {

// The word shown for an effect category: "mod" is "modulation", "stomp" is "stompbox", any other
// category (compared exactly, case and all) is shown as it is.
std::string category_display_name(const std::string& category);

} // namespace qoru::vael::ui::spec::names
