// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace qoru::vael::ui {

// A time in seconds since the Unix epoch as local time, "2024-03-05 01:05:09 PM" (12-hour clock,
// AM or PM whatever the user's locale). The restore views show a cloud backup's time with it.
std::string timestamp_to_string(const unsigned long long& seconds);

// The default title of a new backup: timestamp_to_string of now, in whole seconds.
std::string new_backup_name();

} // namespace qoru::vael::ui
