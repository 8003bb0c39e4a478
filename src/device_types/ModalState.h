// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace qoru::vael::interface {

/// A modal phase of the amplifier. `type` is numbered exactly like the wire's modal context; even
/// values begin or switch something on, odd values end or switch it off.
struct ModalState {
    enum class Type : std::int32_t {
        SyncBegin = 0,
        SyncEnd = 1,
        BackupBegin = 2,
        BackupEnd = 3,
        RestoreBegin = 4,
        RestoreEnd = 5,
        TunerEnable = 6,
        TunerDisable = 7,
        FactoryRestoreBegin = 8,
        FactoryRestoreEnd = 9,
        BusyBegin = 10,
        BusyEnd = 11,
    };

    bool begin = false;
    Type type = Type::SyncBegin;

    friend bool operator==(const ModalState&, const ModalState&) = default;
};

} // namespace qoru::vael::interface
