// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>

namespace qoru::vael::model {
class VaelDeviceModel;
} // namespace qoru::vael::model

namespace qoru::vael::backup {

/// A backup of one amplifier's presets and settings into a file, run by the device model on its own
/// thread once the amplifier has entered its backup mode. The device layer provides the writers;
/// the model holds the one under way by shared pointer and releases it after one run.
class Backup {
public:
    explicit Backup(std::string path)
        : m_path(std::move(path))
    {
    }
    Backup(const Backup&) = delete;
    Backup& operator=(const Backup&) = delete;
    virtual ~Backup() = default;

    /// The file the backup is written to.
    const std::string& path() const { return m_path; }

    /// Reads the model (family, preset list, settings) through its copying accessors and writes
    /// the file. Called on the model's thread, so nothing in the model changes meanwhile. Throws a
    /// std::exception whose text is shown to the user when the backup fails.
    virtual void execute(model::VaelDeviceModel* model) = 0;

private:
    std::string m_path;
};

} // namespace qoru::vael::backup
