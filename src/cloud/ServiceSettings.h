// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qoru::connect {

/// The hosts and the OAuth2 client id of one deployment. Each base is "https://host" or
/// "https://host:port", without path or trailing slash.
struct EnvironmentSettings {
    std::string client_id;
    std::string auth_base_uri;
    std::string api_base_uri;
    std::string user_service_base_uri;
    std::string product_api_base_uri;

    bool operator==(const EnvironmentSettings&) const = default;
};

/// Where the cloud services live. The built-in defaults name no real service: the hosts are under the
/// reserved ".invalid" domain and the client ids are empty, so nothing is reached until the user's
/// settings file (see user_file_path()) names real hosts, or a test installs loopback ones.
///
/// The file is JSON; every key is optional and overrides the default of the same name:
///   { "environments": { "QA" | "ACTIVE" | "PROD": { "client_id": "...", "auth_base_uri": "https://...",
///       "api_base_uri": "...", "user_service_base_uri": "...", "product_api_base_uri": "..." } },
///     "analytics_base_uri": "https://...", "support_email": "...", "ca_file": "/path/to/ca.pem" }
struct ServiceSettings {
    EnvironmentSettings qa;
    EnvironmentSettings active;
    EnvironmentSettings prod;
    /// Analytics service base; its client appends "/v1" and the event's path.
    std::string analytics_base_uri;
    /// The address named in the text of a refused account deletion.
    std::string support_email;
    /// A PEM file of certificate authorities trusted in addition to the system's store by every cloud
    /// client; empty for the system's store only. Certificates are always verified.
    std::string ca_file;

    bool operator==(const ServiceSettings&) const = default;

    /// The built-in defaults described above.
    static ServiceSettings defaults();

    /// `base` with every valid key of the JSON text applied. Nothing throws: a text that is not a JSON
    /// object, a key of the wrong type or a base URI that is not plain "https://host[:port]" is
    /// skipped and described by one line appended to `problems`.
    static ServiceSettings parse(
        const std::string& jsonText, const ServiceSettings& base, std::vector<std::string>& problems);

    /// The user's settings file: $VAEL_SERVICES_FILE when set, else
    /// $XDG_CONFIG_HOME/TalsenVael/services.json (XDG_CONFIG_HOME defaulting to ~/.config).
    static std::string user_file_path();

    /// The defaults with the user's settings file applied; a missing file is no problem, an unreadable
    /// or malformed one is logged (one warning per problem) and leaves the defaults it did not set.
    static ServiceSettings load();

    /// The process-wide settings, loaded with load() on first use. Thread-safe; the returned snapshot
    /// stays valid while held even if install() replaces it.
    static std::shared_ptr<const ServiceSettings> current();

    /// Replaces the process-wide settings (start-up code, tests). Thread-safe; records already built
    /// from the earlier settings keep their values.
    static void install(ServiceSettings settings);
};

} // namespace qoru::connect
