// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig/SimulatedRig.h"

#include "rig/RigReport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#ifndef VAEL_SIM_BROWSER_PATH
#error "VAEL_SIM_BROWSER_PATH must name the built browser stand-in"
#endif

namespace qoru::sim {

namespace {

using nlohmann::json;

// The Basic credentials the local analytics service is told to require; they open nothing else.
constexpr const char* analyticsCredentials = "dmQgfY7sgH4xcyqeDu==";

// The value of "--name value" or "--name=value" at argv[i]; advances i past a separate value.
std::optional<std::string> option_value(int argc, char** argv, int& i, std::string_view name, bool& missing)
{
    const std::string_view arg = argv[i];
    // The separate form takes the next argument whatever it looks like, even one that starts with
    // "--". `missing` separates "option without a value" from "a different option", since both
    // return nothing.
    if (arg == name) {
        if (i + 1 >= argc) {
            missing = true;
            return std::nullopt;
        }
        return std::string(argv[++i]);
    }
    // The '=' must follow the name directly, so "--plugged" is not taken for "--plug". "--plug="
    // gives an empty value, not a missing one.
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=')
        return std::string(arg.substr(name.size() + 1));
    return std::nullopt;
}

void set_environment(const char* name, const std::string& value)
{
    // The 1 replaces a value that is already set, so inherited settings do not win over the rig's.
    if (::setenv(name, value.c_str(), 1) != 0)
        throw std::system_error(errno, std::generic_category(), std::string("setenv ") + name);
}

// A folder of this user that nobody else can reach: `path` itself must be a real folder, not a link.
void check_private_folder(const std::filesystem::path& path)
{
    struct stat info { };
    if (::lstat(path.c_str(), &info) != 0)
        throw std::runtime_error("cannot read the rig folder " + path.string() + ": " + std::strerror(errno));
    // 077 covers every group and other permission bit: 0700 leaves 0 and passes, 0750 leaves 050
    // and is refused.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        throw std::runtime_error("the rig folder " + path.string()
            + " must be a folder of this user that nobody else can reach (mode 0700)");
}

void write_private_file(const std::filesystem::path& path, const std::string& text)
{
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link. The mode
    // 0600 applies only when the file is created here.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
    std::size_t done = 0;
    // A single write may take only part of the text, so the loop continues from `done`.
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            ::close(fd);
            throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
        }
        done += static_cast<std::size_t>(written);
    }
    ::close(fd);
}

std::string this_program()
{
    std::error_code error;
    // On Linux this link leads to the running executable. If it cannot be read, the result is an
    // empty string and not an exception.
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

} // namespace

SimulatedRig::SimulatedRig(int& argc, char** argv)
{
    // setUp() exports this variable, so a process started from a running rig inherits it and stays
    // idle, without setting up a second rig.
    const char* parent = std::getenv("VAEL_SIM_RIG");
    idle_ = parent != nullptr && *parent != '\0';
    // Arguments that are not the rig's are moved forward over the ones it consumes. "prog --plug
    // a,vx25 file" becomes "prog file" with argc 2.
    int kept = argc > 0 ? 1 : 0;
    for (int i = kept; i < argc; ++i) {
        bool missing = false;
        // Mistakes are only collected here; start() prints them and refuses to run.
        if (auto request = option_value(argc, argv, i, "--plug", missing)) {
            std::string error;
            auto plug = parse_plug_words(split_words(*request, ","), error);
            // Compares with the requests accepted so far, so the first use of an id stands and a
            // later one is reported.
            const bool twice = plug
                && std::any_of(plugs_.begin(), plugs_.end(),
                    [&](const PlugRequest& earlier) { return earlier.id == plug->id; });
            if (twice)
                problems_.push_back("--plug " + *request + ": the id " + plug->id + " is plugged already");
            else if (plug && plug->model)
                plugs_.push_back(std::move(*plug));
            else
                problems_.push_back(
                    "--plug " + *request + ": " + (error.empty() ? "a model is needed" : error));
        } else if (auto dir = option_value(argc, argv, i, "--rig-dir", missing)) {
            // A repeated --rig-dir replaces the earlier one.
            requestedFolder_ = *dir;
        } else if (missing) {
            // option_value did not advance `i` in this case, so argv[i] is still the option's own
            // name.
            problems_.push_back(std::string(argv[i]) + " needs a value");
        } else {
            // `kept` never exceeds `i`, so no argument is overwritten before it has been read.
            argv[kept++] = argv[i];
        }
    }
    // `argc` is a reference: the caller sees the shortened list, ended by a null pointer as usual
    // for argv.
    argc = kept;
    if (argv != nullptr)
        argv[kept] = nullptr;
}

SimulatedRig::~SimulatedRig()
{
    // The channel goes first. Its destructor joins the thread that runs command(), which uses the
    // cloud and the amplifiers.
    channel_.reset();
    cloud_.reset();
    if (folder_.empty())
        return;
    // Errors are ignored from here on, because a destructor must not throw and a leftover file
    // does no harm to the shutdown.
    std::error_code ignored;
    if (ownsFolder_) {
        std::filesystem::remove_all(folder_, ignored);
    } else {
        // A folder named by the user may hold other files, so only the rig's own entries go. "bin"
        // is removed only when it is empty, and the folder itself stays.
        std::filesystem::remove(servicesFile(), ignored);
        std::filesystem::remove(folder_ / "bin" / "xdg-open", ignored);
        std::filesystem::remove(folder_ / "bin", ignored);
    }
}

std::string SimulatedRig::usage()
{
    return "simulated rig options:\n"
           "  --plug <id>,<model>[,fw=<version>][,bank=factory|empty][,paced][,update]\n"
           "                   plug an amplifier at start; <model> is vx25, vx40s, vx50 or dravik\n"
           "  --rig-dir <dir>  the rig's private folder (control.socket, services.json)\n"
           "control commands (socket or stdin, one per line, JSON answers):\n"
           "  plug <id> <model> [fw=<version>] [bank=factory|empty] [paced] [update]\n"
           "  plug <id> | unplug <id> | silent <id> on|off | state <id> [slot=<n>] | cloud | list\n";
}

bool SimulatedRig::start()
{
    // Tested before `idle_`, so bad options stop an idle process too.
    if (!problems_.empty()) {
        for (const auto& problem : problems_)
            std::cerr << "vael-sim-rig: " << problem << '\n';
        std::cerr << usage();
        return false;
    }
    // An idle rig counts as a successful start but creates no folder, services or channel.
    if (idle_)
        return true;
    try {
        return setUp();
    } catch (const std::exception& error) {
        std::cerr << "vael-sim-rig: " << error.what() << '\n';
        // Undoes a partly finished setUp(), again with the channel first so that no command
        // arrives during the rest. The folder is left to the destructor.
        channel_.reset();
        amps_.unplugAll();
        cloud_.reset();
        return false;
    }
}

void SimulatedRig::makeFolder()
{
    if (!requestedFolder_.empty()) {
        folder_ = std::filesystem::absolute(requestedFolder_);
        // An existing folder is accepted at this point, but the check below still has to approve
        // its owner and mode.
        if (::mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST)
            throw std::runtime_error(
                "cannot make the rig folder " + folder_.string() + ": " + std::strerror(errno));
        check_private_folder(folder_);
    } else {
        // Only an absolute TMPDIR is used. A relative one would give paths that depend on the
        // current directory, and these paths are exported to other processes.
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern
            = std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/vael-sim-rig-XXXXXX";
        // Replaces the X characters inside `pattern` itself and creates the folder with mode 0700,
        // so `pattern` holds the final path afterwards.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error(
                "cannot make a rig folder from " + pattern + ": " + std::strerror(errno));
        folder_ = pattern;
        // Set only after the folder exists; it permits the destructor to delete the whole tree.
        ownsFolder_ = true;
    }
    std::filesystem::create_directories(folder_ / "bin");
    ::chmod((folder_ / "bin").c_str(), 0700);
}

bool SimulatedRig::setUp()
{
    // Has to come first, since every path below is derived from `folder_`.
    makeFolder();

    // The environment first, while this process has no threads of the rig's yet.
    const char* path = std::getenv("PATH");
    // "bin" goes in front so that a search for xdg-open finds the rig's link before the system's.
    // With no PATH the colon is left out, because an empty entry would mean the current directory.
    set_environment("PATH",
        (folder_ / "bin").string() + (path != nullptr && *path != '\0' ? ":" + std::string(path) : ""));
    set_environment("VAEL_SERVICES_FILE", servicesFile().string());
    set_environment("VAEL_ANALYTICS_CREDENTIALS", analyticsCredentials);
    // Besides giving the socket path, this is the variable the constructor tests to recognise a
    // process started under a rig.
    set_environment("VAEL_SIM_RIG", controlSocket().string());
    set_environment("VAEL_SIM_EDITOR", this_program());

    // Must exist before writeServicesFile(), which asks the services for their addresses.
    cloud_ = std::make_unique<SimCloud>();
    cloud_->setClientId(clientId);
    cloud_->setAnalyticsCredentials(analyticsCredentials);
    writeServicesFile();
    linkBrowser();

    for (const PlugRequest& request : plugs_) {
        const json answer = amps_.plug(request);
        // An answer without "ok" counts as a failure. The exception ends in start(), which unplugs
        // the amplifiers plugged before it.
        if (!answer.value("ok", false))
            throw std::runtime_error("--plug " + request.id + ": " + answer.value("error", std::string()));
    }
    // Created last: commands can arrive on its thread at once, and they need the cloud and the
    // amplifiers in place.
    channel_ = std::make_unique<ControlChannel>(
        controlSocket(), true, [this](const std::string& line) { return command(line); });
    std::cerr << "vael-sim-rig: control socket " << controlSocket().string() << ", cloud on "
              << cloud_->signIn().baseUri() << " and four more local services\n";
    return true;
}

void SimulatedRig::writeServicesFile() const
{
    const json environment { { "client_id", clientId }, { "auth_base_uri", cloud_->signIn().baseUri() },
        { "api_base_uri", cloud_->accountApi().baseUri() },
        { "user_service_base_uri", cloud_->userService().baseUri() },
        { "product_api_base_uri", cloud_->productApi().baseUri() } };
    // All three environments get the same entries, so whichever one is selected leads to the local
    // services.
    const json settings { { "environments",
                              { { "QA", environment }, { "ACTIVE", environment }, { "PROD", environment } } },
        { "analytics_base_uri", cloud_->analytics().baseUri() }, { "ca_file", cloud_->caFile() } };
    write_private_file(servicesFile(), settings.dump(2) + "\n");
}

void SimulatedRig::linkBrowser() const
{
    const std::filesystem::path launcher = VAEL_SIM_BROWSER_PATH;
    const std::filesystem::path link = folder_ / "bin" / "xdg-open";
    std::error_code ignored;
    // create_symlink fails when the name is taken, so a link left in a reused folder is removed
    // first.
    std::filesystem::remove(link, ignored);
    // This overload throws, which ends setUp(). The launcher need not exist for the link to be
    // made, so a missing one only causes the warning below.
    std::filesystem::create_symlink(launcher, link);
    if (!std::filesystem::exists(launcher))
        std::cerr << "vael-sim-rig: the browser stand-in " << launcher.string()
                  << " is missing; signing in will not complete\n";
}

std::string SimulatedRig::command(const std::string& line)
{
    // Texts the editor wrote (preset names) may be any bytes: never let them break an answer.
    const auto text
        = [](const json& answer) { return answer.dump(-1, ' ', false, json::error_handler_t::replace); };
    const ParsedCommand parsed = parse_command(line);
    // The dump indent of -1 keeps every answer on a single line, which the channel's protocol
    // relies on.
    if (!parsed.command)
        return text(json { { "ok", false }, { "error", parsed.error } });
    // Runs on the channel's thread, where an escaping exception would end the process; it becomes
    // an error answer here.
    try {
        return text(answer(*parsed.command));
    } catch (const std::exception& error) {
        return text(json { { "ok", false }, { "error", error.what() } });
    }
}

nlohmann::json SimulatedRig::answer(const RigCommand& request)
{
    // Picks the branch at compile time from the alternative held. The last branch takes everything
    // not named before it, so a new command type needs its own branch or it would be answered as a
    // list.
    return std::visit(
        [this](const auto& command) -> json {
            using Command = std::decay_t<decltype(command)>;
            if constexpr (std::is_same_v<Command, RigCommand::Plug>) {
                return amps_.plug(command.request);
            } else if constexpr (std::is_same_v<Command, RigCommand::Unplug>) {
                return amps_.unplug(command.id);
            } else if constexpr (std::is_same_v<Command, RigCommand::Silent>) {
                return amps_.silent(command.id, command.on);
            } else if constexpr (std::is_same_v<Command, RigCommand::State>) {
                return amps_.state(command.id, command.slot);
            } else if constexpr (std::is_same_v<Command, RigCommand::Cloud>) {
                // The pointer is empty until setUp() has created the cloud, and again after a
                // failed start.
                if (!cloud_)
                    return json { { "ok", false }, { "error", "the cloud is not running" } };
                json report = cloud_report(*cloud_);
                // cloud_report returns only the data, so the success mark that clients look for is
                // added here.
                report["ok"] = true;
                return report;
            } else {
                return amps_.list();
            }
        },
        request.command);
}

} // namespace qoru::sim
