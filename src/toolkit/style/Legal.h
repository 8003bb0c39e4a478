// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// The agreement window and the licence notices.
namespace qoru::vael::ui::spec::legal {

inline constexpr char eula_header[] = "End User License Agreement";
// The end-user licence agreement: plain UTF-8 text, paragraphs separated by blank lines.
extern const std::string_view eula;
inline constexpr char agree_button_text[] = "I Agree";
inline constexpr char disagree_button_text[] = "I Disagree";

inline constexpr char licensing_header[] = "Licensing";
// The licence notices of the program and of the libraries it is built from: for each a heading
// line, a blank line and the notice. Plain UTF-8 text.
extern const std::string_view licensing;

} // namespace qoru::vael::ui::spec::legal
