// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemResumeMonitor.h"

#include <spdlog/spdlog.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace qoru::platform {

namespace {

constexpr const char* loginService = "org.freedesktop.login1";
constexpr const char* loginPath = "/org/freedesktop/login1";
constexpr const char* loginManager = "org.freedesktop.login1.Manager";

} // namespace

SystemResumeMonitor::SystemResumeMonitor(std::function<void()> onResumed)
    : resumed(std::move(onResumed))
{
    if (!resumed) {
        throw std::invalid_argument("SystemResumeMonitor needs a handler");
    }
    int error = sd_bus_open_system(&bus);
    if (error >= 0) {
        // Synchronous, so the match is in place before the constructor returns.
        const sd_bus_message_handler_t handler = [](sd_bus_message* message, void* self, sd_bus_error*) {
            static_cast<SystemResumeMonitor*>(self)->onPrepareForSleep(message);
            return 0;
        };
        error = sd_bus_match_signal(
            bus, &match, loginService, loginPath, loginManager, "PrepareForSleep", handler, this);
    }
    if (error < 0) {
        SPDLOG_WARN("No system bus ({}): waking from sleep is not noticed", std::strerror(-error));
        match = sd_bus_slot_unref(match);
        bus = sd_bus_flush_close_unref(bus);
        return;
    }
    // The bus socket sits inside an epoll set of our own: when the bus goes away it is taken out, so
    // the descriptor the watcher holds never reports a hang-up it would have to handle. Beside it an
    // eventfd asks for the first dispatch: setting up the match may already have queued messages.
    busFd = sd_bus_get_fd(bus);
    pollFd = ::epoll_create1(EPOLL_CLOEXEC);
    kickFd = ::eventfd(1, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event busInterest {};
    busInterest.events = EPOLLIN;
    epoll_event kickInterest {};
    kickInterest.events = EPOLLIN;
    if (busFd < 0 || pollFd < 0 || kickFd < 0 || ::epoll_ctl(pollFd, EPOLL_CTL_ADD, busFd, &busInterest) != 0
        || ::epoll_ctl(pollFd, EPOLL_CTL_ADD, kickFd, &kickInterest) != 0) {
        SPDLOG_WARN(
            "Cannot watch the system bus ({}): waking from sleep is not noticed", std::strerror(errno));
        for (int* fd : { &pollFd, &kickFd }) {
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
        }
        match = sd_bus_slot_unref(match);
        bus = sd_bus_flush_close_unref(bus);
    }
}

SystemResumeMonitor::~SystemResumeMonitor()
{
    match = sd_bus_slot_unref(match);
    bus = sd_bus_flush_close_unref(bus);
    for (const int fd : { pollFd, kickFd }) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void SystemResumeMonitor::dispatch()
{
    if (!bus) {
        return;
    }
    std::uint64_t kicks = 0;
    [[maybe_unused]] const auto read = ::read(kickFd, &kicks, sizeof kicks);
    int handled = 0;
    do {
        handled = sd_bus_process(bus, nullptr);
    } while (handled > 0);
    if (handled < 0) {
        disconnect(handled);
        return;
    }
    watchBus();
}

void SystemResumeMonitor::watchBus()
{
    // sd-bus may want to write (a queued reply); the epoll set follows what it waits for.
    const int wanted = sd_bus_get_events(bus);
    if (wanted < 0) {
        disconnect(wanted);
        return;
    }
    epoll_event interest {};
    interest.events = static_cast<std::uint32_t>(wanted);
    ::epoll_ctl(pollFd, EPOLL_CTL_MOD, busFd, &interest);
}

void SystemResumeMonitor::disconnect(int error)
{
    SPDLOG_WARN(
        "The system bus went away ({}): waking from sleep is no longer noticed", std::strerror(-error));
    ::epoll_ctl(pollFd, EPOLL_CTL_DEL, busFd, nullptr);
    match = sd_bus_slot_unref(match);
    bus = sd_bus_flush_close_unref(bus);
}

void SystemResumeMonitor::onPrepareForSleep(sd_bus_message* message)
{
    // logind broadcasts; a signal addressed to this process alone did not come from it.
    if (sd_bus_message_get_destination(message) != nullptr) {
        spdlog::debug("PrepareForSleep sent to this process alone by {} ignored",
            sd_bus_message_get_sender(message) ? sd_bus_message_get_sender(message) : "?");
        return;
    }
    int goingToSleep = 0;
    if (sd_bus_message_read(message, "b", &goingToSleep) < 0) {
        spdlog::debug("PrepareForSleep without its flag ignored");
        return;
    }
    if (!goingToSleep) {
        SPDLOG_INFO("The system woke from sleep");
        resumed();
    }
}

} // namespace qoru::platform
