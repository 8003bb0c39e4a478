// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The question before a new preset overwrites existing ones.
namespace qoru::vael::ui::spec::overwrite {

inline const std::string title_text = "NEW PRESET";
inline const std::string message_text
    = "An existing preset will be overwritten,\nare you sure you want to continue?";
inline const std::string multiple_message_text
    = "Some existing presets will be overwritten,\nare you sure you want to continue?";
inline const std::string confirm_text = "Yes";
inline const std::string cancel_text = "No";

} // namespace qoru::vael::ui::spec::overwrite
