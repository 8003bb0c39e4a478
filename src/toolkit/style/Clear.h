// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The clear-preset question.
namespace qoru::vael::ui::spec::clear {

inline const std::string message_text = "Are you sure you want to clear this preset?";
inline const std::string confirm_text = "Yes";
inline const std::string cancel_text = "Cancel";

} // namespace qoru::vael::ui::spec::clear
