// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BackupRestoreUtil.h"

#include <chrono>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

namespace qoru::vael::ui {

// Turns epoch seconds into local date text and titles a new backup with the current time through
// the same formatter; a time that localtime_r cannot convert gives an empty string.
std::string timestamp_to_string(const unsigned long long& seconds)
{
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local {};
    if (!::localtime_r(&time, &local))
        return {};
    std::ostringstream text;
    // Without this the stream would take the global locale, and %p could change or vanish.
    text.imbue(std::locale::classic());
    text << std::put_time(&local, "%Y-%m-%d %I:%M:%S %p");
    return text.str();
}

std::string new_backup_name()
{
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return timestamp_to_string(static_cast<unsigned long long>(now.count()));
}

} // namespace qoru::vael::ui
