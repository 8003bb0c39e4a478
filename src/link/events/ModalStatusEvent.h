// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/ModalState.h"
#include "link/events/CommandEvent.h"

namespace qoru::vael::events {

/// A modal phase of the amplifier begins or ends.
class ModalStatusEvent : public EventNode<ModalStatusEvent, CommandEvent> {
public:
    ModalStatusEvent(bool begin, interface::ModalState::Type type)
        : begin(begin)
        , type(type)
    {
    }

    bool begin = false;
    interface::ModalState::Type type;
};

} // namespace qoru::vael::events
