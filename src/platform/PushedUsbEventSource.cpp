// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PushedUsbEventSource.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace qoru::platform {

namespace {

// Hands queued USB events to a watcher that polls a descriptor. `push` adds to the queue and
// raises an eventfd counter; `take` empties both under the same mutex, so an event cannot slip in
// between and be lost. The list behind `attached` is separate, and changing it queues nothing.
// `SharedSource` forwards to a shared source, so one side can push while another owns the wrapper.
int make_event_fd()
{
    const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd < 0) {
        throw std::runtime_error(std::string("eventfd: ") + std::strerror(errno));
    }
    return fd;
}

// Each call dereferences the shared source, so it must not be null. Wrappers of one source drain
// the same queue.
class SharedSource final : public UsbEventSource {
public:
    explicit SharedSource(std::shared_ptr<PushedUsbEventSource> source)
        : source_(std::move(source))
    {
    }
    int fd() const override { return source_->fd(); }
    std::vector<UsbEvent> attached() override { return source_->attached(); }
    std::vector<UsbEvent> take() override { return source_->take(); }

private:
    std::shared_ptr<PushedUsbEventSource> source_;
};

} // namespace

PushedUsbEventSource::PushedUsbEventSource()
    : eventFd(make_event_fd())
{
}

PushedUsbEventSource::~PushedUsbEventSource()
{
    ::close(eventFd);
}

void PushedUsbEventSource::push(UsbEvent event)
{
    const std::lock_guard lock(mutex);
    pending.push_back(event);
    const std::uint64_t one = 1;
    // Only fails when the counter would overflow, and then it is readable anyway.
    [[maybe_unused]] const auto written = ::write(eventFd, &one, sizeof one);
}

void PushedUsbEventSource::setAttached(std::vector<UsbId> ids)
{
    const std::lock_guard lock(mutex);
    present = std::move(ids);
}

int PushedUsbEventSource::fd() const
{
    return eventFd;
}

std::vector<UsbEvent> PushedUsbEventSource::attached()
{
    const std::lock_guard lock(mutex);
    std::vector<UsbEvent> events;
    for (const UsbId& id : present) {
        events.push_back({ UsbEvent::Kind::added, id });
    }
    return events;
}

std::vector<UsbEvent> PushedUsbEventSource::take()
{
    const std::lock_guard lock(mutex);
    // Three pushes leave the counter at 3; one read brings it to 0 and the three queued events
    // leave together. With nothing pushed the nonblocking read fails at once and the list is
    // empty.
    std::uint64_t count = 0;
    // Reading resets the counter, so the fd stays quiet until the next push.
    [[maybe_unused]] const auto read = ::read(eventFd, &count, sizeof count);
    std::vector<UsbEvent> events(pending.begin(), pending.end());
    pending.clear();
    return events;
}

std::unique_ptr<UsbEventSource> PushedUsbEventSource::sharing(std::shared_ptr<PushedUsbEventSource> shared)
{
    return std::make_unique<SharedSource>(std::move(shared));
}

} // namespace qoru::platform
