// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace qoru {

/// The product string of the maker's other product line, whose firmware images carry a 512-byte
/// header that the flasher skips. A setting: the environment variable VAEL_OTHER_LINE_PRODUCT
/// (UTF-8) overrides the built-in default; an empty value gives the default. Read on every call;
/// any thread.
std::wstring other_line_product_string();

/// The built-in default of other_line_product_string().
inline constexpr const wchar_t* default_other_line_product_string = L"Talsen Corda Loader";

} // namespace qoru
