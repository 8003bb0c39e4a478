// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace qoru::vael::interface {

/// Progress of a backup or a restore: one value with status Started when it begins, then exactly one
/// with Succeeded or Failed.
struct BackupRestoreState {
    enum Operation : std::int32_t { Backup = 0, Restore = 1 };
    enum Status : std::int32_t { Started = 0, Succeeded = 1, Failed = 2 };

    std::int32_t operation = Backup;
    std::int32_t status = Started;
    /// The failure's text; empty unless status is Failed.
    std::string message;

    friend bool operator==(const BackupRestoreState&, const BackupRestoreState&) = default;
};

} // namespace qoru::vael::interface
