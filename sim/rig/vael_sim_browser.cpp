// SPDX-License-Identifier: GPL-3.0-or-later
// vael-sim-browser: the browser of a simulated rig, run as "xdg-open <url>" by the framework's URL
// launch. For the local sign-in service's "/login" page (a host named in $VAEL_SERVICES_FILE) it fetches
// the page over TLS, trusting the file's certificate authority as well as the system's, takes the page's
// redirect to "talsenvael://..." and launches $VAEL_SIM_EDITOR with it as the only argument, as the
// desktop does with a link of the editor's scheme; it waits for that launch (at most 20 s) and exits
// with its exit code. Any other page is reported on stderr and left alone (exit 0). Exit 1 when the
// sign-in could not be completed, 2 for bad usage. The sign-in code is never printed.

#include <cpprest/http_client.h>
#include <nlohmann/json.hpp>

#include <boost/asio/ssl/context.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using nlohmann::json;

struct Services {
    std::vector<std::string> signInBases;
    std::string caFile;
};

std::optional<Services> read_services(std::string& problem)
{
    const char* path = std::getenv("VAEL_SERVICES_FILE");
    if (path == nullptr || *path == '\0') {
        problem = "VAEL_SERVICES_FILE is not set: not started by a simulated rig";
        return std::nullopt;
    }
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    const json settings = json::parse(text.str(), nullptr, false);
    if (!file || settings.is_discarded() || !settings.is_object()) {
        problem = std::string("cannot read the services file ") + path;
        return std::nullopt;
    }
    Services services;
    services.caFile = settings.value("ca_file", std::string());
    const auto environments = settings.find("environments");
    if (environments != settings.end() && environments->is_object()) {
        for (const auto& [name, environment] : environments->items()) {
            if (environment.is_object() && environment.contains("auth_base_uri")
                && environment["auth_base_uri"].is_string())
                services.signInBases.push_back(environment["auth_base_uri"].get<std::string>());
        }
    }
    return services;
}

// The base of the sign-in service whose login page `url` is, or empty.
std::string sign_in_base(const Services& services, const std::string& url)
{
    for (const std::string& base : services.signInBases) {
        const std::string page = base + "/login";
        if (url.compare(0, page.size(), page) == 0 && (url.size() == page.size() || url[page.size()] == '?'))
            return base;
    }
    return {};
}

// The scheme, host and path of `url`, without its query (which may carry state).
std::string without_query(const std::string& url)
{
    return url.substr(0, url.find('?'));
}

int launch_editor(const std::string& redirect)
{
    const char* editor = std::getenv("VAEL_SIM_EDITOR");
    if (editor == nullptr || *editor == '\0') {
        std::cerr << "vael-sim-browser: VAEL_SIM_EDITOR is not set; cannot deliver the sign-in\n";
        return 1;
    }
    std::vector<char*> argv { const_cast<char*>(editor), const_cast<char*>(redirect.c_str()), nullptr };
    pid_t child = 0;
    if (::posix_spawn(&child, editor, nullptr, nullptr, argv.data(), environ) != 0) {
        std::cerr << "vael-sim-browser: cannot start " << editor << '\n';
        return 1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::cerr << "vael-sim-browser: " << editor << " did not finish the hand-off within 20 s\n";
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

int sign_in(const Services& services, const std::string& base, const std::string& url)
{
    web::http::client::http_client_config config;
    // The page's redirect is what the browser hands on; it is never followed.
    config.set_max_redirects(0);
    const std::string caFile = services.caFile;
    if (!caFile.empty()) {
        config.set_ssl_context_callback([caFile](boost::asio::ssl::context& context) {
            boost::system::error_code error;
            context.load_verify_file(caFile, error);
            if (error)
                throw std::runtime_error("cannot load " + caFile + ": " + error.message());
        });
    }
    web::http::http_response response;
    try {
        web::http::client::http_client client(base, config);
        response = client.request(web::http::methods::GET, url.substr(base.size())).get();
        // Like a browser, the page is loaded whole before it counts (its body is not needed here).
        response.content_ready().get();
    } catch (const std::exception& error) {
        std::cerr << "vael-sim-browser: the sign-in page " << without_query(url)
                  << " failed: " << error.what() << '\n';
        return 1;
    }
    const auto location = response.headers().find("Location");
    if (response.status_code() != web::http::status_codes::Found || location == response.headers().end()) {
        std::cerr << "vael-sim-browser: the sign-in page answered " << response.status_code()
                  << " without a redirect\n";
        return 1;
    }
    const std::string redirect = location->second;
    if (redirect.rfind("talsenvael://", 0) != 0) {
        std::cerr << "vael-sim-browser: the sign-in page redirects to " << without_query(redirect)
                  << ", not to the editor\n";
        return 1;
    }
    std::cerr << "vael-sim-browser: signed in at " << base << "; handing " << without_query(redirect)
              << " to the editor\n";
    return launch_editor(redirect);
}

int run(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: vael-sim-browser <url>\n";
        return 2;
    }
    const std::string url = argv[1];
    std::string problem;
    const auto services = read_services(problem);
    if (!services) {
        std::cerr << "vael-sim-browser: " << problem << '\n';
        return 1;
    }
    const std::string base = sign_in_base(*services, url);
    if (base.empty()) {
        std::cerr << "vael-sim-browser: would show " << without_query(url) << " (not the sign-in page)\n";
        return 0;
    }
    return sign_in(*services, base, url);
}

} // namespace

int main(int argc, char** argv)
{
    const int code = run(argc, argv);
    // Ends at once with the result: the HTTP library keeps its pooled TLS connection state for reuse
    // and winds it down on its own threads, which a one-page browser would only wait for.
    std::cerr.flush();
    std::_Exit(code);
}
