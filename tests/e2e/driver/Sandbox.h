// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "driver/Process.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qoru::e2e {

/// A throwaway home for the programs of one test, so they find no settings, preferences, keyring or
/// running instance of the user's (and a first start is a first start): a fresh folder under $TMPDIR
/// (else /tmp), short enough for Unix socket paths, holding "home", "config", "data", "cache",
/// "runtime" and "tmp", each of mode 0700. Removed by the destructor.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path folder(const std::string& name) const { return root_ / name; }

    /// HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME, XDG_RUNTIME_DIR and TMPDIR pointing into it.
    Environment environment() const;

private:
    std::filesystem::path root_;
};

/// A private D-Bus session bus for the programs of one test and, on it, an unlocked throwaway
/// gnome-keyring serving the Secret Service (its collection lives in the sandbox's data folder).
/// Started with the sandbox's environment; the destructor stops both.
///
/// Needs the Debian packages dbus and gnome-keyring (scripts/install-deps).
class SessionBus {
public:
    /// Starts the bus and the keyring and waits (at most 20 s) until the Secret Service answers; throws
    /// std::runtime_error when it cannot.
    SessionBus(const Sandbox& sandbox, const std::filesystem::path& logDirectory);
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    /// DBUS_SESSION_BUS_ADDRESS.
    Environment environment() const { return { { "DBUS_SESSION_BUS_ADDRESS", address_ } }; }

    static std::vector<std::string> missingTools();

private:
    std::unique_ptr<Program> bus_;
    std::unique_ptr<Program> keyring_;
    std::string address_;
};

} // namespace qoru::e2e
