// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WatchedDescriptor.h"

#include <juce_events/juce_events.h>
#include <spdlog/spdlog.h>

#include <sys/epoll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace qoru::vael::ui {

namespace {

using Callback = std::shared_ptr<const std::function<void(int)>>;

struct Member {
    int fd;
    Callback callback;
};

// The epoll descriptor and its members. It is registered with the framework's loop while it has
// members, and closed when the last one goes, so nothing of it outlives the watches (the framework's
// loop is gone before static objects are destroyed). Message thread; the lock only keeps the members
// whole should a watch be made or ended on another thread (the framework calls `dispatch` without a
// lock of its own held, so taking its lock inside this one cannot turn around).
class Hub {
public:
    static Hub& instance()
    {
        static Hub hub;
        return hub;
    }

    // The new member's id; 0 when there is no epoll descriptor (the caller registers on its own).
    std::uint64_t add(int fd, Callback callback)
    {
        std::lock_guard lock(mutex_);
        if (epoll_ < 0 && !open())
            return 0;
        const std::uint64_t id = nextId_++;
        epoll_event event {};
        event.events = EPOLLIN;
        event.data.u64 = id;
        if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0) {
            spdlog::warn("A descriptor is watched on its own: epoll refused it ({})", std::strerror(errno));
            closeIfEmpty();
            return 0;
        }
        members_.emplace(id, Member { fd, std::move(callback) });
        return id;
    }

    void remove(std::uint64_t id)
    {
        std::lock_guard lock(mutex_);
        const auto member = members_.find(id);
        if (member == members_.end())
            return;
        // Fails only for a descriptor the owner has closed already, which epoll has dropped itself.
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, member->second.fd, nullptr);
        members_.erase(member);
        closeIfEmpty();
    }

private:
    Hub() = default;

    bool open()
    {
        epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
        if (epoll_ < 0) {
            spdlog::warn("Descriptors are watched one by one: no epoll ({})", std::strerror(errno));
            return false;
        }
        juce::LinuxEventLoop::registerFdCallback(epoll_, [this](int fd) { dispatch(fd); });
        return true;
    }

    void closeIfEmpty()
    {
        if (!members_.empty() || epoll_ < 0)
            return;
        juce::LinuxEventLoop::unregisterFdCallback(epoll_);
        ::close(epoll_);
        epoll_ = -1;
    }

    // Message thread, when the epoll descriptor is readable: runs the callback of each ready member
    // that is still watched when its turn comes.
    void dispatch(int epoll)
    {
        std::array<epoll_event, 16> ready {};
        const int count = ::epoll_wait(epoll, ready.data(), static_cast<int>(ready.size()), 0);
        for (int i = 0; i < count; ++i) {
            int fd = -1;
            Callback callback;
            {
                std::lock_guard lock(mutex_);
                const auto member = members_.find(ready[static_cast<std::size_t>(i)].data.u64);
                if (member == members_.end())
                    continue;
                fd = member->second.fd;
                callback = member->second.callback;
            }
            (*callback)(fd);
        }
    }

    std::mutex mutex_;
    int epoll_ = -1;
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, Member> members_;
};

} // namespace

WatchedDescriptor::WatchedDescriptor(int fd, std::function<void(int)> callback)
    : fd_(fd)
    , callback_(std::make_shared<const std::function<void(int)>>(std::move(callback)))
{
    id_ = Hub::instance().add(fd, callback_);
    // On its own, the framework's loop may hold the registration for its current round after the
    // watch has ended (it takes the round's callbacks before it calls the first): the callback is
    // reached only while the watch lives.
    if (id_ == 0)
        juce::LinuxEventLoop::registerFdCallback(fd, [watched = std::weak_ptr(callback_)](int ready) {
            if (const auto alive = watched.lock())
                (*alive)(ready);
        });
}

std::unique_ptr<WatchedDescriptor> WatchedDescriptor::ifOpen(int fd, std::function<void(int)> callback)
{
    return fd >= 0 ? std::make_unique<WatchedDescriptor>(fd, std::move(callback)) : nullptr;
}

WatchedDescriptor::~WatchedDescriptor()
{
    if (id_ != 0)
        Hub::instance().remove(id_);
    else
        juce::LinuxEventLoop::unregisterFdCallback(fd_);
}

} // namespace qoru::vael::ui
