// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <vector>

namespace qoru::vael::ui {

namespace detail {

// One connected callable of a signal. The typed callable lives in a derived record (see
// SignalSource); the flag says whether an emission may still call it.
struct SlotRecord {
    virtual ~SlotRecord() = default;
    bool connected = true;
};

// The slots of one signal, in connection order. The signal owns the list; connections refer to it
// weakly, so a connection outliving its signal is inert.
struct SlotList {
    // Marks the record disconnected and takes it out of the list. The record itself stays alive
    // while an emission in progress still holds it, so a slot may disconnect itself.
    void disconnect(const std::shared_ptr<SlotRecord>& record);
    // Disconnects every slot (the signal is going away).
    void disconnectAll();

    std::vector<std::shared_ptr<SlotRecord>> slots;
};

} // namespace detail

// A handle to one slot of a signal, returned by SignalSource::connect.
//
// Copyable; all copies name the same slot. Destroying a Connection does not disconnect (hold a
// ScopedConnection for that). disconnect() after the signal is gone, or twice, does nothing.
// Message thread only, like the signal it came from.
class Connection {
public:
    Connection() = default;

    // The slot is never called again, not even by an emission that is in progress and has not
    // reached it yet.
    void disconnect();
    // True while the slot is connected to a living signal.
    bool connected() const;

private:
    template <typename Signature> friend class SignalSource;

    Connection(std::weak_ptr<detail::SlotList> list, std::weak_ptr<detail::SlotRecord> record)
        : list_(std::move(list))
        , record_(std::move(record))
    {
    }

    std::weak_ptr<detail::SlotList> list_;
    std::weak_ptr<detail::SlotRecord> record_;
};

} // namespace qoru::vael::ui
