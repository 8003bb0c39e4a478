// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Backup.h"

#include <string>

namespace qoru::vael::backup {

/// Writes the backup file of a VX amplifier from the device model's copy of it, each preset as its
/// slot stores it (with its bypass states): one zlib stream holding compact JSON with sorted keys,
/// {"family": "brantor-vx" | "dravik-vx", "presets": [60 preset documents, slot 0 first],
///  "settings": {"qa_slots": [slot + 1, or 0 for none, ...], "usb_gain": dB}}.
///
/// The file is written to a temporary file in the same folder and renamed over the path only once
/// it is complete, so a failed backup never damages an earlier file of the same name.
class BackupVX : public Backup {
public:
    explicit BackupVX(std::string path);

    /// Throws std::runtime_error "Did not retrieve correct number of presets. Found N, require 60!"
    /// (no file touched) when the model does not hold 60 presets, "BackupVX could not open "<path>"
    /// for writing!" when the folder cannot take the file, and passes on the errors of the writers
    /// and the compressor. Runs on the device model's thread.
    void execute(model::VaelDeviceModel* model) override;

    /// The number of presets a backup file holds.
    static constexpr int presetCount = 60;
};

} // namespace qoru::vael::backup
