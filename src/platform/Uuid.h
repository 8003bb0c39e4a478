// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

/// The analytics identities kept from one run to the next, in this application's preference file
/// (`qoru::platform::PreferenceFile::application()`), and the random identity strings they hold.
/// Every function may be called from any thread and reports no failure of its own.
namespace qoru::segment::uuid {

/// The text stored under the key; none when the key holds no value. The owner name selects
/// nothing: the same key under two owner names is one value.
std::optional<std::string> find(const std::string& owner, const std::string& key);

/// Stores the value under the key, replacing any earlier one; visible at once to later `find`s in
/// this process. A failed write to disk is logged (the key, never the value) and not thrown.
void register_new(const std::string& owner, const std::string& key, const std::string& value);

/// A new random (version 4) UUID as 36 characters: upper-case hexadecimal digits in groups of
/// 8, 4, 4, 4 and 12 joined by hyphens. Stores nothing.
std::string create_uuid();

} // namespace qoru::segment::uuid
