// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/ServiceSettings.h"

#include <cpprest/base_uri.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

namespace qoru::connect {

namespace {

// Produces the service addresses and related settings that the process shares. Built-in defaults
// come first, then a JSON file found through environment variables is laid over them field by
// field, and a rejected field keeps its default and adds a problem that is logged. The result is
// loaded on first use and handed out as a shared pointer to const, so readers need the lock just
// to fetch the pointer. Installing new settings swaps that pointer and leaves earlier holders with
// the values they had.
EnvironmentSettings invalid_environment(const std::string& label)
{
    // "label" is the deployment's sub-domain; PROD has none.
    const std::string suffix = label.empty() ? ".invalid" : "." + label + ".invalid";
    EnvironmentSettings settings;
    settings.auth_base_uri = "https://signin" + suffix;
    settings.api_base_uri = "https://account-api" + suffix;
    settings.user_service_base_uri = "https://users" + suffix;
    settings.product_api_base_uri = "https://products" + suffix;
    return settings;
}

// A base the clients can append absolute paths to: "https://host[:port]". Returns the normalised
// text, or an empty string with `why` set.
std::string normalise_base(const std::string& text, std::string& why)
{
    // Checked first because constructing web::uri from malformed text throws.
    if (!web::uri::validate(text)) {
        why = "is not a URI";
        return {};
    }
    const web::uri uri(text);
    if (uri.scheme() != "https") {
        why = "must use https";
    } else if (uri.host().empty()) {
        why = "has no host";
    } else if (!uri.user_info().empty()) {
        why = "must not carry user information";
    } else if (!(uri.path().empty() || uri.path() == "/") || !uri.query().empty()
        || !uri.fragment().empty()) {
        why = "must not have a path, query or fragment";
    }
    // Relies on the caller passing in an empty why; leftover text would reject a good base.
    if (!why.empty()) {
        return {};
    }
    std::string base = "https://" + uri.host();
    if (uri.port() > 0) {
        base += ":" + std::to_string(uri.port());
    }
    return base;
}

// Copies fields from parsed JSON into settings that already hold defaults. A missing key is
// silent, a bad value adds a problem, and in both cases the target stays as it was. It keeps a
// reference to the caller's problem list, which must outlive it.
class Reader {
public:
    explicit Reader(std::vector<std::string>& problems)
        : problems_(problems)
    {
    }

    void text(const nlohmann::json& object, const char* key, const std::string& where, std::string& target)
    {
        const auto found = object.find(key);
        if (found == object.end()) {
            return;
        }
        if (!found->is_string()) {
            problems_.push_back(where + key + " must be a string");
            return;
        }
        target = found->get<std::string>();
    }

    void base(const nlohmann::json& object, const char* key, const std::string& where, std::string& target)
    {
        std::string value;
        if (!has_string(object, key, where, value)) {
            return;
        }
        std::string why;
        std::string normalised = normalise_base(value, why);
        if (normalised.empty()) {
            problems_.push_back(where + key + " \"" + value + "\" " + why);
            return;
        }
        target = std::move(normalised);
    }

    void client_id(const nlohmann::json& object, const std::string& where, std::string& target)
    {
        std::string value;
        if (!has_string(object, "client_id", where, value)) {
            return;
        }
        // Accepts bytes 0x21 to 0x7e, so "ab c" fails on its space (0x20). An empty string passes
        // the loop and replaces the default.
        for (const unsigned char c : value) {
            if (c <= ' ' || c >= 0x7f) {
                problems_.push_back(where + "client_id must be printable ASCII without spaces");
                return;
            }
        }
        target = std::move(value);
    }

    void environment(const nlohmann::json& environments, const char* name, EnvironmentSettings& target)
    {
        const auto found = environments.find(name);
        if (found == environments.end()) {
            return;
        }
        const std::string where = std::string("environments.") + name + ".";
        if (!found->is_object()) {
            // Cuts the trailing dot from the prefix, so the message names "environments.QA" and
            // not "environments.QA.".
            problems_.push_back(where.substr(0, where.size() - 1) + " must be an object");
            return;
        }
        // Fields are judged one by one: a bad one keeps its default while its valid neighbours
        // still apply.
        client_id(*found, where, target.client_id);
        base(*found, "auth_base_uri", where, target.auth_base_uri);
        base(*found, "api_base_uri", where, target.api_base_uri);
        base(*found, "user_service_base_uri", where, target.user_service_base_uri);
        base(*found, "product_api_base_uri", where, target.product_api_base_uri);
    }

private:
    bool has_string(
        const nlohmann::json& object, const char* key, const std::string& where, std::string& value)
    {
        text(object, key, where, value);
        // Asks the JSON again instead of testing value for emptiness, so an empty string counts as
        // present. The contains test comes first because at throws on a missing key.
        return object.contains(key) && object.at(key).is_string();
    }

    std::vector<std::string>& problems_;
};

// The mutex guards the pointer alone; the settings behind it are const and are read without it.
struct Installed {
    std::mutex mutex;
    std::shared_ptr<const ServiceSettings> settings;
};

Installed& installed()
{
    // Leaked on purpose: pool threads may still ask for the settings while statics are destroyed.
    static Installed* const state = new Installed();
    return *state;
}

} // namespace

ServiceSettings ServiceSettings::defaults()
{
    ServiceSettings settings;
    settings.qa = invalid_environment("qa");
    settings.active = invalid_environment("active");
    settings.prod = invalid_environment("");
    settings.analytics_base_uri = "https://analytics.invalid";
    settings.support_email = "support@support.invalid";
    return settings;
}

ServiceSettings ServiceSettings::parse(
    const std::string& jsonText, const ServiceSettings& base, std::vector<std::string>& problems)
{
    ServiceSettings settings = base;
    // The false argument turns off exceptions: malformed text yields a discarded value, which the
    // next test reports, and the caller gets the base back unchanged.
    const nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        problems.push_back("the settings are not a JSON object");
        return settings;
    }
    Reader reader(problems);
    if (const auto environments = root.find("environments"); environments != root.end()) {
        if (environments->is_object()) {
            reader.environment(*environments, "QA", settings.qa);
            reader.environment(*environments, "ACTIVE", settings.active);
            reader.environment(*environments, "PROD", settings.prod);
        } else {
            problems.push_back("environments must be an object");
        }
    }
    reader.base(root, "analytics_base_uri", "", settings.analytics_base_uri);
    reader.text(root, "support_email", "", settings.support_email);
    reader.text(root, "ca_file", "", settings.ca_file);
    return settings;
}

// The first usable source wins: the explicit file, then XDG_CONFIG_HOME, then HOME. With
// HOME=/home/u alone, the result is /home/u/.config/TalsenVael/services.json. An empty result
// means there is nowhere to look, and load then uses the defaults.
std::string ServiceSettings::user_file_path()
{
    if (const char* file = std::getenv("VAEL_SERVICES_FILE"); file != nullptr && *file != '\0') {
        return file;
    }
    std::string config;
    // Only an absolute path is accepted; a relative one is ignored and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
        config = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        config = std::string(home) + "/.config";
    } else {
        return {};
    }
    return config + "/TalsenVael/services.json";
}

ServiceSettings ServiceSettings::load()
{
    const std::string path = user_file_path();
    if (path.empty()) {
        return defaults();
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // No file is the normal case; say so only when the user named one.
        if (std::getenv("VAEL_SERVICES_FILE") != nullptr) {
            spdlog::warn("Cannot read the service settings file {}; using the built-in defaults.", path);
        }
        return defaults();
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::vector<std::string> problems;
    ServiceSettings settings = parse(text.str(), defaults(), problems);
    for (const auto& problem : problems) {
        spdlog::warn("Service settings {}: {}; keeping the default.", path, problem);
    }
    // Opens the file merely to warn early; the configured path is kept even when it cannot be
    // read.
    if (!settings.ca_file.empty() && !std::ifstream(settings.ca_file)) {
        spdlog::warn("Service settings {}: cannot read the CA file {}; secure connections will fail.", path,
            settings.ca_file);
    }
    return settings;
}

// Loading happens under the lock, so threads racing for the first call wait and share one result.
// load must therefore never call current or install, as the mutex is not recursive. If load
// throws, the pointer stays null and the next call tries again.
std::shared_ptr<const ServiceSettings> ServiceSettings::current()
{
    auto& state = installed();
    std::lock_guard lock(state.mutex);
    if (!state.settings) {
        state.settings = std::make_shared<const ServiceSettings>(load());
    }
    return state.settings;
}

// Called before the first current, this keeps the settings file from being read at all, since
// current loads only while the pointer is null.
void ServiceSettings::install(ServiceSettings settings)
{
    // Allocated before locking, so a failed allocation leaves the installed settings untouched.
    auto shared = std::make_shared<const ServiceSettings>(std::move(settings));
    auto& state = installed();
    std::lock_guard lock(state.mutex);
    state.settings = std::move(shared);
}

} // namespace qoru::connect
