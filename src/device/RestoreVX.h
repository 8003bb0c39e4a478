// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/Restore.h"
#include "device_types/AmpIndex.h"
#include "device_types/Device.h"
#include "model/GlobalSettingsModel.h"
#include "model/SignalChainModel.h"

#include <istream>
#include <string>
#include <vector>

namespace qoru::vael::backup {

/// Restores a VX backup file (see BackupVX): every check (zlib, JSON, family, each preset, the count,
/// the settings and their quick-access range) comes before the first write, then it queues the 60
/// preset writes (load flag false), the quick-access assignment and a reload of the current slot.
/// The file's USB gain is checked but not written back.
class RestoreVX : public Restore {
public:
    explicit RestoreVX(std::string path);

    /// Throws std::runtime_error "RestoreVX could not open "<path>" for reading!", the
    /// decompressor's "zlib error ..." or the reader's errors below; nothing is queued then.
    void execute(interface::VaelDeviceBase* device) override;

    /// What a backup file asks to restore, read and checked whole.
    struct Contents {
        std::vector<model::SignalChainModel> presets;
        model::GlobalSettingsModel settings;
        /// Exactly `qaSlotsCount` entries (see read()).
        std::vector<interface::AmpIndex> qaSlots;
    };

    /// Reads a compressed backup from `compressed` for a device of `family` with `totalSlots` slots and
    /// `qaSlotsCount` quick-access positions. Throws: "zlib error ..." for data that is not one whole
    /// zlib stream; the JSON library's error for text that is not JSON or a member missing or of the
    /// wrong type; "Product Family does not match. Cannot restore this backup."; the preset reader's
    /// error for a broken preset; "Did not retrieve correct number of presets. Found N, require M!";
    /// std::runtime_error for a quick-access entry outside the device's slots. Pure: no device needed.
    static Contents read(
        std::istream& compressed, interface::Device family, int totalSlots, int qaSlotsCount);
};

} // namespace qoru::vael::backup
