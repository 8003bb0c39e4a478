// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>

namespace qoru::vael::interface {
class VaelDeviceBase;
} // namespace qoru::vael::interface

namespace qoru::vael::backup {

/// A restore of one backup file into the connected amplifier. One object serves one run.
class Restore {
public:
    explicit Restore(std::string path)
        : m_path(std::move(path))
    {
    }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;
    virtual ~Restore() = default;

    /// The backup file that execute() reads.
    const std::string& path() const { return m_path; }

    /// Reads and checks the whole file, then queues the writes on `device`; returns once they are
    /// queued, without waiting for the amplifier. Every failure is a std::exception whose text is
    /// shown to the user; a file that fails any check queues nothing.
    virtual void execute(interface::VaelDeviceBase* device) = 0;

private:
    std::string m_path;
};

} // namespace qoru::vael::backup
