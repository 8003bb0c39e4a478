// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct hid_device_;
typedef struct hid_device_ hid_device;

namespace qoru {

class HidCallGuard;

/// Writes one chunk as one HID output report: report id 0x00, then the chunk, `wireSize` bytes in
/// all. No lock of its own: only VXMessageManager calls it, under the link's mutex.
class TalsenHIDSender {
public:
    explicit TalsenHIDSender(std::uint8_t wireSize);

    /// True only when the whole report was written. hidapi counts the report id byte on some
    /// back ends and not on others, so wireSize and wireSize - 1 both count as whole; -1 or any other
    /// (short) count is a failure. A null device or chunk logs and returns false.
    bool send(hid_device* device, const std::shared_ptr<std::vector<std::uint8_t>>& chunk);

    void setWireSize(std::uint8_t size) { wireSize = size; }
    std::uint8_t getWireSize() const { return wireSize; }

    /// Runs every write under `guard` (the link's; it must outlive the sender), or unguarded for null.
    void useGuard(HidCallGuard* guard) { guard_ = guard; }

private:
    std::uint8_t wireSize;
    HidCallGuard* guard_ = nullptr;
};

} // namespace qoru
