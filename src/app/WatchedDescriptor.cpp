// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WatchedDescriptor.h"

#include <juce_events/juce_events.h>
#include <spdlog/spdlog.h>

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace qoru::vael::ui {

namespace {

using Callback = std::shared_ptr<const std::function<void(int)>>;

struct Member {
    int fd;
    Callback callback;
};

// The epoll descriptor, its members and the thread that waits on it. The thread exists while there
// are members and sleeps in epoll_wait until one is ready (no wake-up while nothing happens); it
// then hands the member's id to the message thread, which runs the callback when the member is still
// watched and only then arms its descriptor again (each member is watched for one readiness at a
// time, so a descriptor the callback leaves readable is reported again, and nothing is reported
// twice before the callback has run). The framework's loop polls nothing of it. Members are made and
// ended on the message thread; the lock keeps them whole against a watch made or ended elsewhere.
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
        if (!arm(EPOLL_CTL_ADD, fd, id)) {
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
    // The id of the stop descriptor; members' ids start at 1.
    static constexpr std::uint64_t stopId = 0;

    Hub() = default;
    // Every watch has ended by now in a clean exit; otherwise the thread is stopped here.
    ~Hub()
    {
        stopWaiting();
        closeDescriptors();
    }

    bool arm(int op, int fd, std::uint64_t id) const
    {
        epoll_event event {};
        event.events = EPOLLIN | EPOLLONESHOT;
        event.data.u64 = id;
        return ::epoll_ctl(epoll_, op, fd, &event) == 0;
    }

    bool open()
    {
        epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
        stop_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        epoll_event event {};
        event.events = EPOLLIN;
        event.data.u64 = stopId;
        if (epoll_ < 0 || stop_ < 0 || ::epoll_ctl(epoll_, EPOLL_CTL_ADD, stop_, &event) != 0) {
            spdlog::warn("Descriptors are watched one by one: no epoll ({})", std::strerror(errno));
            closeDescriptors();
            return false;
        }
        try {
            waiter_ = std::thread([this, epoll = epoll_] { wait(epoll); });
        } catch (const std::system_error& e) {
            spdlog::warn("Descriptors are watched one by one: no thread ({})", e.what());
            closeDescriptors();
            return false;
        }
        return true;
    }

    void closeIfEmpty()
    {
        if (!members_.empty() || epoll_ < 0)
            return;
        // The thread takes no lock of ours: joining under it cannot turn around.
        stopWaiting();
        closeDescriptors();
    }

    void stopWaiting()
    {
        if (!waiter_.joinable())
            return;
        const std::uint64_t one = 1;
        // Fails only when the counter is full, which wakes the thread just the same.
        (void)!::write(stop_, &one, sizeof one);
        waiter_.join();
    }

    void closeDescriptors()
    {
        if (epoll_ >= 0)
            ::close(epoll_);
        if (stop_ >= 0)
            ::close(stop_);
        epoll_ = -1;
        stop_ = -1;
    }

    // The waiting thread: hands each ready member to the message thread until asked to stop.
    void wait(int epoll)
    {
        std::array<epoll_event, 16> ready {};
        for (;;) {
            const int count = ::epoll_wait(epoll, ready.data(), static_cast<int>(ready.size()), -1);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0) {
                spdlog::error("Watched descriptors are no longer waited for: {}", std::strerror(errno));
                return;
            }
            for (int i = 0; i < count; ++i) {
                const std::uint64_t id = ready[static_cast<std::size_t>(i)].data.u64;
                if (id == stopId)
                    return;
                // Without a message loop (shutting down) nothing is delivered any more.
                juce::MessageManager::callAsync([id] { instance().run(id); });
            }
        }
    }

    // Message thread: the callback of a member that became ready, when it is still watched, then
    // its descriptor armed again when it still is.
    void run(std::uint64_t id)
    {
        int fd = -1;
        Callback callback;
        {
            std::lock_guard lock(mutex_);
            const auto member = members_.find(id);
            if (member == members_.end())
                return;
            fd = member->second.fd;
            callback = member->second.callback;
        }
        (*callback)(fd);
        std::lock_guard lock(mutex_);
        if (members_.contains(id) && !arm(EPOLL_CTL_MOD, fd, id))
            spdlog::warn("A watched descriptor is no longer watched: {}", std::strerror(errno));
    }

    std::mutex mutex_;
    int epoll_ = -1;
    int stop_ = -1;
    std::thread waiter_;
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
