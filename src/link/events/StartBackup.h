// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/ModelEvent.h"

#include <memory>
#include <utility>

namespace qoru::vael::backup {
class Backup;
} // namespace qoru::vael::backup

namespace qoru::vael::events {

/// Run a backup on the device model's thread.
class StartBackup : public EventNode<StartBackup, ModelEvent> {
public:
    explicit StartBackup(std::shared_ptr<backup::Backup> backup)
        : backup(std::move(backup))
    {
    }

    /// The executor; released by the model after one run.
    std::shared_ptr<backup::Backup> backup;
};

} // namespace qoru::vael::events
