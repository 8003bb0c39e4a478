// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/Sandbox.h"

#include "driver/Wait.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>

namespace qoru::e2e {

namespace {

// Makes a private directory tree and, inside its environment, runs a D-Bus session bus with an
// unlocked keyring, steering the started programs there through environment variables alone. The
// sandbox must outlive the bus, because both daemons work in its folders. Start-up is a strict
// chain: the bus prints its address, that address goes into the keyring's environment, and a probe
// over the same bus confirms that the keyring has registered. Each step throws if it fails.
constexpr const char* folders[] { "home", "config", "data", "cache", "runtime", "tmp" };

} // namespace

Sandbox::Sandbox()
{
    const char* tmp = std::getenv("TMPDIR");
    // Only an absolute TMPDIR is used; an unset, empty or relative one falls back to /tmp.
    std::string pattern = std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/vael-e2e-XXXXXX";
    // mkdtemp replaces the six X's in place, so afterwards `pattern` holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a sandbox from " + pattern + ": " + std::strerror(errno));
    root_ = pattern;
    for (const char* name : folders) {
        if (::mkdir((root_ / name).c_str(), 0700) != 0)
            throw std::runtime_error("cannot make " + (root_ / name).string() + ": " + std::strerror(errno));
    }
}

Sandbox::~Sandbox()
{
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing, which would end the
    // process from a destructor.
    std::filesystem::remove_all(root_, ignored);
}

Environment Sandbox::environment() const
{
    return {
        { "HOME", folder("home").string() },
        { "XDG_CONFIG_HOME", folder("config").string() },
        { "XDG_DATA_HOME", folder("data").string() },
        { "XDG_CACHE_HOME", folder("cache").string() },
        { "XDG_RUNTIME_DIR", folder("runtime").string() },
        { "TMPDIR", folder("tmp").string() },
    };
}

std::vector<std::string> SessionBus::missingTools()
{
    return not_on_path({ "dbus-daemon", "dbus-send", "gnome-keyring-daemon" });
}

SessionBus::SessionBus(const Sandbox& sandbox, const std::filesystem::path& logDirectory)
{
    if (const auto missing = missingTools(); !missing.empty())
        throw std::runtime_error(
            "not installed: " + missing.front() + " (Debian packages dbus and gnome-keyring)");
    const Environment environment = sandbox.environment();
    ProgramOptions bus;
    // --nofork keeps the daemon as the child that `bus_` controls, and --print-address=1 puts the
    // address on standard output, where it is read below.
    bus.command = { "dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1" };
    bus.environment = environment;
    bus.logDirectory = logDirectory;
    bus.name = "dbus-daemon";
    bus_ = std::make_unique<Program>(std::move(bus));
    // An exited bus also ends the wait, so a failed start need not use up the 20 s; the second
    // search then tells an address from an exit.
    if (!wait_until([this] { return bus_->output().find('\n') != std::string::npos || !bus_->running(); },
            std::chrono::seconds(20))
        || bus_->output().find('\n') == std::string::npos)
        throw std::runtime_error("the session bus did not start:\n" + bus_->tail());
    const std::string out = bus_->output();
    address_ = out.substr(0, out.find('\n'));

    // The password only protects this throwaway keyring; a non-empty one makes the daemon create and
    // unlock its login collection without asking anybody.
    ProgramOptions keyring;
    keyring.command = { "gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets" };
    // environment() reads `address_`, so this must come after the address has been parsed.
    keyring.environment = merged(environment, this->environment());
    keyring.logDirectory = logDirectory;
    keyring.name = "gnome-keyring";
    keyring.pipeStdin = true;
    keyring_ = std::make_unique<Program>(std::move(keyring));
    keyring_->send("throwaway");
    // The daemon reads the password until end of file, so it unlocks only once its input is
    // closed.
    keyring_->closeStdin();
    const bool serving = wait_until(
        [&] {
            // NameHasOwner only asks whether the name is taken and starts no service itself.
            const CommandResult owner
                = run_command({ "dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                  "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                                  "string:org.freedesktop.secrets" },
                    merged(environment, this->environment()));
            return owner.out.find("boolean true") != std::string::npos;
        },
        std::chrono::seconds(20), 50ms);
    if (!serving)
        throw std::runtime_error("the keyring did not come up on the session bus:\n" + keyring_->tail());
}

SessionBus::~SessionBus()
{
    // The keyring is a client of the bus, so it stops while the bus is still there.
    keyring_.reset();
    bus_.reset();
}

} // namespace qoru::e2e
