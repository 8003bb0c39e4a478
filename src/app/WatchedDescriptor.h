// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace qoru::vael::ui {

// A descriptor watched on the message loop for as long as this lives: `callback` runs on the message
// thread, with the descriptor, whenever the descriptor is readable or reports an error or a hang-up
// (as the framework's own registration does; a callback that leaves it readable is called again).
//
// Every watched descriptor of the process shares one epoll descriptor, which a thread of its own
// waits on (asleep until something is ready) and hands what is ready to the message thread. The
// framework's loop polls every descriptor registered with it on each of its wake-ups, about three
// hundred a second while a window is open, and each one it polls costs kernel time: four
// descriptors of the editor's own, polled one by one, made its resting message thread cost a sixth
// more than a bare window's, and one epoll descriptor among them still a tenth. Without epoll, the
// descriptor is registered with the framework's loop on its own.
//
// The owner creates and destroys it on the message thread. Destroying one (also from inside a
// callback, its own or another's) means its callback is not called again, even for a readiness the
// loop has already seen. The descriptor stays the owner's: it is neither read nor closed here.
class WatchedDescriptor {
public:
    WatchedDescriptor(int fd, std::function<void(int)> callback);
    ~WatchedDescriptor();

    WatchedDescriptor(const WatchedDescriptor&) = delete;
    WatchedDescriptor& operator=(const WatchedDescriptor&) = delete;

    // A watch of `fd`, or none when `fd` is -1 (a monitor that could not start).
    static std::unique_ptr<WatchedDescriptor> ifOpen(int fd, std::function<void(int)> callback);

    int fd() const { return fd_; }

private:
    const int fd_;
    // Shared with the loop's copy for the call under way, which a watch ended inside it outlives.
    const std::shared_ptr<const std::function<void(int)>> callback_;
    std::uint64_t id_ = 0; // 0: registered with the framework's loop on its own
};

} // namespace qoru::vael::ui
