// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace qoru {

/// A scope the application object holds for the lifetime of its logging set-up. Logging goes to
/// spdlog's default logger, which needs no set-up or tear-down here, so both ends do nothing.
class LoggingScope {
public:
    LoggingScope() = default;
    ~LoggingScope() = default;

    LoggingScope(const LoggingScope&) = delete;
    LoggingScope& operator=(const LoggingScope&) = delete;
};

} // namespace qoru
