// SPDX-License-Identifier: GPL-3.0-or-later
// The whole editor at rest and while browsing, measured from outside its process (and through the
// paint probe inside it), every figure printed as a ratio to its goal (at most 1, or below 1 for a
// strict goal, meets it):
//   - time from the start to the main window's first paint (goal < 1 s);
//   - CPU (the scheduler's nanoseconds on a core) and wake-ups (voluntary context switches: sleeps
//     ended) of every thread over the idle seconds (default 20) with no amplifier, connected to an
//     unpaced Brantor VX50 and connected to a paced one (one report per millisecond each way, like
//     USB full speed). Beside the editor, on an X server of its own, a bare window of the same
//     framework build is measured over the same seconds: its repaint timer runs at 100 Hz where the
//     server reports no refresh rate, and nothing outside the framework can stop it. Goals: CPU
//     < 0.3 % of a core, or within 0.2 points of the bare window (the median of the differences
//     between the two in windows of 2 s, both processes on the same core of the benchmark's
//     meanwhile); wake-ups < 20 per second beyond the bare window's;
//   - resident memory idle (no amplifier; goal < 150 MiB), connected (< 150 MiB), after every preset
//     of both banks and after every unit of every slot shown in the detail view (< 200 MiB);
//   - time from the plug to the first frame after the synchronisation (no goal given elsewhere:
//     < 1 s unpaced, < 8 s paced, whose synchronisation alone takes a few seconds);
//   - time from a preset's load (or a unit put in a slot with its detail view open) to the end of
//     the first frame painted after the editor had the new chain (painting waits for pictures still
//     decoding, so that frame is complete): the steps that decoded pictures (first visits, goal
//     < 50 ms at the 95th percentile) and those that decoded none (cached, < 16 ms); return visits
//     within the picture budget decode nothing. The time includes the simulated amplifier's answer.
// Each run starts the probed simulated editor (vael-editor-probed) under its own Xvfb with fresh
// settings in a throwaway home. Figures depend on the machine's load: the load average is printed.
//
// Usage: vael_editor_bench [--idle-seconds N] [--keep <dir>]   (--keep: leave the logs there)
#include "Percentile.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::int64_t now_micros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

// --- Children ------------------------------------------------------------------------------------

struct Child {
    pid_t pid = -1;
    int commands = -1; // the write end of its fd 3, or -1
    int output = -1; // the read end of its standard output, or -1
};

// Starts `argv` with `environment` set over ours; its stderr to `errFile`, its stdout to a pipe (or
// `outFile` when given); with `commands`, a pipe on its fd 3; `passFd` becomes its fd 4.
Child spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
    const fs::path& errFile, bool commands, const std::optional<fs::path>& outFile = std::nullopt,
    int passFd = -1)
{
    int out[2] = { -1, -1 };
    int in[2] = { -1, -1 };
    if ((!outFile && ::pipe(out) != 0) || (commands && ::pipe(in) != 0))
        throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::setpgid(0, 0);
        for (const auto& [name, value] : environment)
            ::setenv(name.c_str(), value.c_str(), 1);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, 2);
        if (outFile) {
            const int o = ::open(outFile->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(o, 1);
        } else {
            ::dup2(out[1], 1);
        }
        const int devnull = ::open("/dev/null", O_RDONLY);
        ::dup2(devnull, 0);
        if (commands)
            ::dup2(in[0], 3);
        if (passFd >= 0)
            ::dup2(passFd, 4);
        for (int fd = passFd >= 0 ? 5 : 4; fd < 256; ++fd)
            ::close(fd);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        std::perror(args[0]);
        ::_exit(127);
    }
    Child child;
    child.pid = pid;
    if (!outFile) {
        ::close(out[1]);
        child.output = out[0];
    }
    if (commands) {
        ::close(in[0]);
        child.commands = in[1];
    }
    return child;
}

void stop(Child& child)
{
    if (child.pid <= 0)
        return;
    ::kill(-child.pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(child.pid, nullptr, WNOHANG) == child.pid) {
            child.pid = -1;
            return;
        }
        std::this_thread::sleep_for(50ms);
    }
    ::kill(-child.pid, SIGKILL);
    ::waitpid(child.pid, nullptr, 0);
    child.pid = -1;
}

// The lines a child writes to its standard output, collected by a thread.
class Lines {
public:
    explicit Lines(int fd, fs::path copy)
        : copy_(std::move(copy))
        , reader_([this, fd] { read(fd); })
    {
    }
    ~Lines() { reader_.join(); }

    // The first line beginning with `prefix` after the `from`th line, waited for until `timeout`.
    std::optional<std::string> waitFor(
        const std::string& prefix, std::size_t from, std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(mutex_);
        std::optional<std::string> found;
        changed_.wait_for(lock, timeout, [&] {
            for (std::size_t i = from; i < lines_.size(); ++i)
                if (lines_[i].rfind(prefix, 0) == 0) {
                    found = lines_[i];
                    return true;
                }
            return ended_;
        });
        return found;
    }
    std::vector<std::string> since(std::size_t from, const std::string& prefix)
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> matching;
        for (std::size_t i = from; i < lines_.size(); ++i)
            if (lines_[i].rfind(prefix, 0) == 0)
                matching.push_back(lines_[i]);
        return matching;
    }
    std::size_t count()
    {
        std::lock_guard lock(mutex_);
        return lines_.size();
    }

private:
    void read(int fd)
    {
        std::ofstream copy(copy_);
        std::string pending;
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            pending.append(buffer, static_cast<std::size_t>(got));
            copy.write(buffer, got);
            copy.flush();
            for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                std::lock_guard lock(mutex_);
                lines_.push_back(pending.substr(0, end));
                pending.erase(0, end + 1);
                changed_.notify_all();
            }
        }
        ::close(fd);
        std::lock_guard lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }

    fs::path copy_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    bool ended_ = false;
    std::thread reader_;
};

// An Xvfb on a display it picks itself (-displayfd); its number.
std::string start_xvfb(Child& server, const fs::path& logs, const std::string& name)
{
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    server = spawn({ "Xvfb", "-displayfd", "4", "-screen", "0", "1600x1000x24", "-nolisten", "tcp" }, {},
        logs / (name + ".err"), false, logs / (name + ".out"), fds[1]);
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start (see " + (logs / (name + ".err")).string() + ")");
    return ":" + number;
}

// --- The rig's control socket --------------------------------------------------------------------

std::string rig_command(const fs::path& socketPath, const std::string& line)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot reach the rig at " + socketPath.string());
    }
    const std::string text = line + "\n";
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error("cannot write to the rig");
    std::string answer;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n')
        answer += c;
    ::close(fd);
    return answer;
}

// --- /proc ---------------------------------------------------------------------------------------

struct ThreadTimes {
    std::string name;
    double cpuSeconds = 0.0;
    std::uint64_t switches = 0;
};

// The /proc folders of a process's threads by thread id; none once the process has gone.
std::map<pid_t, fs::path> tasks_of(pid_t pid)
{
    std::map<pid_t, fs::path> tasks;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error))
        tasks.emplace(std::atoi(entry.path().filename().c_str()), entry.path());
    return tasks;
}

std::map<int, ThreadTimes> thread_times(pid_t pid)
{
    std::map<int, ThreadTimes> threads;
    const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
    for (const auto& [tid, task] : tasks_of(pid)) {
        std::ifstream statFile(task / "stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
        const auto open = stat.find('(');
        const auto close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        ThreadTimes times;
        times.name = stat.substr(open + 1, close - open - 1);
        // The scheduler's own account of the time on a core, in nanoseconds; the clock ticks of stat
        // (10 ms each) charge a whole tick to whichever thread it lands on, which a loaded machine
        // turns into noise of tenths of a point over 20 s.
        std::ifstream schedstat(task / "schedstat");
        double runNanoseconds = -1.0;
        if (schedstat >> runNanoseconds)
            times.cpuSeconds = runNanoseconds / 1e9;
        else {
            std::istringstream fields(stat.substr(close + 2));
            std::vector<std::string> f(
                (std::istream_iterator<std::string>(fields)), std::istream_iterator<std::string>());
            if (f.size() > 12)
                times.cpuSeconds = (std::stod(f[11]) + std::stod(f[12])) / tick;
        }
        std::ifstream status(task / "status");
        // A wake-up is a sleep ended: a voluntary switch. Involuntary ones are the machine's other
        // work taking the core away, however idle the thread is.
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                times.switches += std::stoull(line.substr(line.find(':') + 1));
        threads[tid] = times;
    }
    return threads;
}

double rss_mib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

struct Idle {
    double cpuPercent = 0.0;
    double wakeups = 0.0;
    std::vector<std::string> threads; // the lines of the busiest threads
};

// Both processes over the same seconds: the whole time, and the editor's CPU beyond the bare
// window's in each window of `window_seconds`.
struct IdlePair {
    Idle editor;
    Idle bare;
    std::vector<double> differences;
};

constexpr int window_seconds = 2;

// A thread that ended between two readings takes its time with it, so a window counts the threads
// seen at both of its ends.
double cpu_between(const std::map<int, ThreadTimes>& a, const std::map<int, ThreadTimes>& b)
{
    double total = 0.0;
    for (const auto& [tid, end] : b) {
        const auto begun = a.find(tid);
        total += end.cpuSeconds - (begun != a.end() ? begun->second.cpuSeconds : 0.0);
    }
    return total;
}

// Puts every thread of the given processes on one core of ours while it lives, and back where each
// was after. Two idle processes measured side by side on different cores differ by what those
// cores go through meanwhile (the machine's other work, their clock, their caches): single windows
// of 2 s differed by -0.6 to +1.1 points, more than the 0.2 sought; on one core, by tenths. An idle
// process leaves the core to the other nearly all the time. On one core, a thread that hands work
// to another of its process (the framework's timer thread, at every tick of its message thread)
// waits for it instead of meeting it already done, so both processes count more wake-ups than they
// would spread out, alike.
class SharedCore {
public:
    explicit SharedCore(const std::vector<pid_t>& processes)
    {
        cpu_set_t ours;
        CPU_ZERO(&ours);
        if (::sched_getaffinity(0, sizeof ours, &ours) != 0)
            return;
        int core = -1;
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &ours))
                core = c;
        if (core < 0)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        for (const pid_t pid : processes)
            for (const auto& [tid, task] : tasks_of(pid)) {
                cpu_set_t was;
                CPU_ZERO(&was);
                if (::sched_getaffinity(tid, sizeof was, &was) == 0
                    && ::sched_setaffinity(tid, sizeof one, &one) == 0)
                    moved_.emplace_back(tid, was);
            }
    }
    ~SharedCore()
    {
        for (auto& [tid, was] : moved_)
            ::sched_setaffinity(tid, sizeof was, &was);
    }
    SharedCore(const SharedCore&) = delete;
    SharedCore& operator=(const SharedCore&) = delete;

private:
    std::vector<std::pair<pid_t, cpu_set_t>> moved_;
};

IdlePair sample_idle(pid_t editor, pid_t bare, int seconds)
{
    const SharedCore core({ editor, bare });
    const auto before = std::make_pair(thread_times(editor), thread_times(bare));
    const auto start = Clock::now();
    IdlePair pair;
    auto previous = before;
    auto previousAt = start;
    const int windows = std::max(1, seconds / window_seconds);
    for (int i = 0; i < windows; ++i) {
        std::this_thread::sleep_until(start + std::chrono::seconds(window_seconds * (i + 1)));
        auto now = std::make_pair(thread_times(editor), thread_times(bare));
        const auto at = Clock::now();
        const double length = std::chrono::duration<double>(at - previousAt).count();
        pair.differences.push_back(
            (cpu_between(previous.first, now.first) - cpu_between(previous.second, now.second)) / length
            * 100.0);
        previous = std::move(now);
        previousAt = at;
    }
    const double elapsed = std::chrono::duration<double>(previousAt - start).count();
    const auto& after = previous;
    auto summarise = [elapsed](const std::map<int, ThreadTimes>& a, const std::map<int, ThreadTimes>& b) {
        Idle idle;
        std::vector<std::tuple<double, double, std::string>> rows;
        for (const auto& [tid, end] : b) {
            const auto begun = a.find(tid);
            const ThreadTimes zero { end.name, 0.0, 0 };
            const ThreadTimes& first = begun != a.end() ? begun->second : zero;
            const double cpu = (end.cpuSeconds - first.cpuSeconds) / elapsed * 100.0;
            const double wakes = static_cast<double>(end.switches - first.switches) / elapsed;
            idle.cpuPercent += cpu;
            idle.wakeups += wakes;
            if (wakes >= 0.5 || cpu >= 0.01)
                rows.emplace_back(wakes, cpu, end.name + " (" + std::to_string(tid) + ")");
        }
        std::sort(rows.rbegin(), rows.rend());
        for (const auto& [wakes, cpu, name] : rows) {
            char line[160];
            std::snprintf(
                line, sizeof line, "      %-28s cpu %6.3f %%  wake-ups %7.1f /s", name.c_str(), cpu, wakes);
            idle.threads.emplace_back(line);
        }
        return idle;
    };
    pair.editor = summarise(before.first, after.first);
    pair.bare = summarise(before.second, after.second);
    return pair;
}

// --- Goals ---------------------------------------------------------------------------------------

struct Goal {
    std::string name;
    double value = 0.0;
    double goal = 0.0;
    bool strict = true;
    std::string unit;
    double ratio() const { return goal > 0.0 ? value / goal : (value <= 0.0 ? 0.0 : 1e9); }
    bool met() const { return strict ? value < goal : value <= goal; }
};

std::vector<Goal> goals;

void report(Goal goal)
{
    std::printf("  %-52s %9.2f %-5s goal %s %-8.4g ratio %6.3f %s\n", goal.name.c_str(), goal.value,
        goal.unit.c_str(), goal.strict ? "< " : "<=", goal.goal, goal.ratio(), goal.met() ? "met" : "MISSED");
    std::fflush(stdout);
    goals.push_back(std::move(goal));
}

using qoru::bench::percentile;

double load_average()
{
    double load = 0.0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

fs::path beside_me(const char* name)
{
    return fs::canonical("/proc/self/exe").parent_path() / name;
}

// --- The run -------------------------------------------------------------------------------------

class Run {
public:
    Run(int idleSeconds, std::optional<fs::path> keep)
        : idleSeconds_(idleSeconds)
        , keep_(std::move(keep))
    {
        char pattern[] = "/tmp/vael-editor-bench-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        for (const char* folder :
            { "home", "config/TalsenVael", "data", "cache", "runtime", "tmp", "rig", "logs" })
            fs::create_directories(root_ / folder);
        for (const char* folder : { "home", "config", "data", "cache", "runtime", "tmp", "rig" })
            fs::permissions(root_ / folder, fs::perms::owner_all, fs::perm_options::replace);
        // Agreed to on an earlier start: the main window comes at once.
        std::ofstream(root_ / "config/TalsenVael/preferences.json")
            << "{ \"endUserAgreementAccepted\": \"1.5.0\" }\n";
    }

    ~Run()
    {
        if (commands_ >= 0)
            ::close(commands_);
        stop(editor_);
        stop(bare_);
        stop(editorServer_);
        stop(bareServer_);
        lines_.reset();
        if (keep_) {
            fs::create_directories(*keep_);
            fs::copy(
                root_ / "logs", *keep_, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        }
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    void run()
    {
        const fs::path logs = root_ / "logs";
        const std::string editorDisplay = start_xvfb(editorServer_, logs, "xvfb-editor");
        const std::string bareDisplay = start_xvfb(bareServer_, logs, "xvfb-bare");
        bare_ = spawn({ beside_me("vael-bare-window").string() }, { { "DISPLAY", bareDisplay } },
            logs / "bare.err", false, logs / "bare.out");

        const std::map<std::string, std::string> environment { { "DISPLAY", editorDisplay },
            { "HOME", (root_ / "home").string() }, { "XDG_CONFIG_HOME", (root_ / "config").string() },
            { "XDG_DATA_HOME", (root_ / "data").string() }, { "XDG_CACHE_HOME", (root_ / "cache").string() },
            { "XDG_RUNTIME_DIR", (root_ / "runtime").string() }, { "TMPDIR", (root_ / "tmp").string() } };
        const std::int64_t spawned = now_micros();
        editor_ = spawn({ beside_me("vael-editor-probed").string(), "--rig-dir", (root_ / "rig").string() },
            environment, logs / "editor.err", true);
        commands_ = editor_.commands;
        lines_ = std::make_unique<Lines>(editor_.output, logs / "editor.out");

        std::printf("Editor benchmark (load average %.1f on %u cores)\n", load_average(),
            std::thread::hardware_concurrency());
        const auto window = expect("probe window", 0, 30s);
        report({ "time to the main window", (micros_of(window) - spawned) / 1000.0, 1000.0, true, "ms" });

        // The splash screen goes after 3 s.
        std::this_thread::sleep_for(5s);
        idlePhase("no amplifier");
        report({ "resident memory idle, no amplifier", rss_mib(editor_.pid), 150.0, true, "MiB" });

        plug("a", "vx50 bank=factory", "unpaced", 1000.0);
        idlePhase("connected");
        report({ "resident memory idle, connected", rss_mib(editor_.pid), 150.0, true, "MiB" });

        std::vector<double> first;
        std::vector<double> cached;
        tour("tour amp", first, cached);
        report({ "resident memory after every amplifier preset", rss_mib(editor_.pid), 200.0, true, "MiB" });
        tour("tour factory", first, cached);
        report(
            { "resident memory after every preset of both banks", rss_mib(editor_.pid), 200.0, true, "MiB" });
        // Back to the last presets shown, well within the picture budget.
        const std::size_t from = lines_->count();
        send("tour return factory " + std::to_string(std::max(0, factoryCount_ - 4)) + " 4");
        expect("probe done return", from, 120s);
        double returnDecodes = 0.0;
        for (const auto& step : lines_->since(from, "probe step return")) {
            const auto [decodes, ms] = step_figures(step);
            returnDecodes += decodes;
            if (ms >= 0.0)
                cached.push_back(ms);
        }
        report({ "pictures decoded on return visits", returnDecodes, 0.0, false, "" });
        tour("tour units", first, cached);
        report(
            { "resident memory after every unit's detail view", rss_mib(editor_.pid), 200.0, true, "MiB" });
        cacheLine();

        report({ "first-visit paint, 95th percentile (" + std::to_string(first.size()) + " steps)",
            percentile(first, 0.95), 50.0, true, "ms" });
        std::printf("      first visits: median %.1f ms, worst %.1f ms\n", percentile(first, 0.5),
            percentile(first, 1.0));
        report({ "cached paint, 95th percentile (" + std::to_string(cached.size()) + " steps)",
            percentile(cached, 0.95), 16.0, true, "ms" });
        std::printf("      cached: median %.1f ms, worst %.1f ms\n", percentile(cached, 0.5),
            percentile(cached, 1.0));
        std::printf(
            "      every step: the chain in the editor after a median %.1f ms (the amplifier's answer), the\n"
            "      last frame before the window rested (the amplifier's later reports) after %.1f ms\n",
            percentile(chains_, 0.5), percentile(lastFrames_, 0.5));

        rig("unplug a");
        std::this_thread::sleep_for(2s);
        plug("b", "vx50 bank=factory paced", "paced", 8000.0);
        idlePhase("connected, paced");

        std::printf("Load average at the end %.1f\n", load_average());
    }

    int missed() const
    {
        return static_cast<int>(
            std::count_if(goals.begin(), goals.end(), [](const Goal& g) { return !g.met(); }));
    }

private:
    static std::int64_t micros_of(const std::string& line)
    {
        return std::stoll(line.substr(line.rfind(' ') + 1));
    }
    // (decodes, frame ms) of a "probe step <tour> <what> <decodes> <frame ms> <chain ms> <last ms>"
    // line; the last frames go to `lastFrames`.
    std::pair<double, double> step_figures(const std::string& line)
    {
        std::istringstream words(line);
        std::string probe, step, tour, what;
        double decodes = 0.0;
        double ms = 0.0;
        double chain = 0.0;
        double last = 0.0;
        words >> probe >> step >> tour >> what >> decodes >> ms >> chain >> last;
        if (ms >= 0.0) {
            lastFrames_.push_back(last);
            chains_.push_back(chain);
        }
        return { decodes, ms };
    }

    std::string expect(const std::string& prefix, std::size_t from, std::chrono::milliseconds timeout)
    {
        const auto line = lines_->waitFor(prefix, from, timeout);
        if (!line)
            throw std::runtime_error("the editor did not report \"" + prefix
                + "\" (logs: " + (root_ / "logs").string() + "; --keep <dir> keeps them)");
        return *line;
    }

    void send(const std::string& command)
    {
        const std::string line = command + "\n";
        if (::write(commands_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            throw std::runtime_error("cannot reach the probe");
    }

    std::string rig(const std::string& command)
    {
        return rig_command(root_ / "rig" / "control.socket", command);
    }

    void plug(const std::string& id, const std::string& what, const std::string& kind, double goal)
    {
        const std::size_t from = lines_->count();
        const std::int64_t plugged = now_micros();
        const std::string answer = rig("plug " + id + " " + what);
        if (answer.find("\"ok\":true") == std::string::npos
            && answer.find("\"ok\": true") == std::string::npos)
            throw std::runtime_error("the rig refused the plug: " + answer);
        const auto synchronised = expect("probe synchronised", from, 60s);
        report({ "time to a synchronised screen, " + kind, (micros_of(synchronised) - plugged) / 1000.0, goal,
            true, "ms" });
        // The "Connected" message closes itself after 1.25 s and fades.
        std::this_thread::sleep_for(3s);
    }

    void idlePhase(const std::string& what)
    {
        const std::size_t from = lines_->count();
        send("paints");
        const auto before = expect("probe paints", from, 10s);
        const auto [editor, bare, differences] = sample_idle(editor_.pid, bare_.pid, idleSeconds_);
        const std::size_t later = lines_->count();
        send("paints");
        const auto after = expect("probe paints", later, 10s);
        const double paints = static_cast<double>(micros_of(after) - micros_of(before));
        std::printf("    idle %d s, %s: editor %.3f %% and %.1f wake-ups/s (%.0f paints), bare window %.3f "
                    "%% and %.1f "
                    "wake-ups/s\n",
            idleSeconds_, what.c_str(), editor.cpuPercent, editor.wakeups, paints, bare.cpuPercent,
            bare.wakeups);
        std::printf("    editor threads:\n");
        for (const auto& line : editor.threads)
            std::printf("%s\n", line.c_str());
        std::printf("    bare window threads:\n");
        for (const auto& line : bare.threads)
            std::printf("%s\n", line.c_str());
        std::printf("      the editor's CPU beyond the bare window's in %zu windows of %d s: median %+.3f, "
                    "from %+.3f to %+.3f points\n",
            differences.size(), window_seconds, percentile(differences, 0.5), percentile(differences, 0.0),
            percentile(differences, 1.0));
        // The bare window's own figure moves by tenths of a point from one window to the next on a
        // machine doing other work, more than the 0.2 allowed, and so does the editor's: the two are
        // compared window by window, over the same seconds on the same core, and the median of the
        // differences is what a burst of the machine's other work in one window does not move.
        if (editor.cpuPercent < 0.3)
            report({ "idle CPU, " + what, editor.cpuPercent, 0.3, true, "%" });
        else
            report({ "idle CPU beyond the bare window's, " + what + " (median of windows)",
                percentile(differences, 0.5), 0.2, true, "pts" });
        report({ "idle wake-ups beyond the bare window's, " + what,
            std::max(0.0, editor.wakeups - bare.wakeups), 20.0, true, "/s" });
        report({ "frames painted at rest, " + what, paints, 0.0, false, "" });
    }

    void tour(const std::string& command, std::vector<double>& first, std::vector<double>& cached)
    {
        const std::size_t from = lines_->count();
        const std::string name = command.substr(command.find(' ') + 1);
        send(command);
        const auto done = expect("probe done " + name, from, 600s);
        int unsettled = 0;
        int steps = 0;
        for (const auto& step : lines_->since(from, "probe step " + name)) {
            const auto [decodes, ms] = step_figures(step);
            ++steps;
            if (ms < 0.0)
                ++unsettled;
            else
                (decodes > 0 ? first : cached).push_back(ms);
        }
        if (name == "factory")
            factoryCount_ = steps;
        std::printf("    %s: %d steps, %d without a settled frame\n", command.c_str(), steps, unsettled);
    }

    void cacheLine()
    {
        const std::size_t from = lines_->count();
        send("cache");
        std::istringstream words(expect("probe cache", from, 10s));
        std::string probe, cache;
        double held = 0, budget = 0, decodes = 0, hits = 0, evictions = 0, renditions = 0;
        words >> probe >> cache >> held >> budget >> decodes >> hits >> evictions >> renditions;
        std::printf("    picture cache: %.1f of %.1f MiB held, %.0f decodes, %.0f renditions at the size "
                    "shown, %.0f hits, %.0f evictions\n",
            held / 1048576.0, budget / 1048576.0, decodes, renditions, hits, evictions);
    }

    int idleSeconds_;
    std::optional<fs::path> keep_;
    fs::path root_;
    Child editorServer_;
    Child bareServer_;
    Child bare_;
    Child editor_;
    int commands_ = -1;
    std::unique_ptr<Lines> lines_;
    int factoryCount_ = 0;
    std::vector<double> chains_;
    std::vector<double> lastFrames_;
};

} // namespace

int main(int argc, char** argv)
{
    int idleSeconds = 20;
    std::optional<fs::path> keep;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--idle-seconds" && i + 1 < argc)
            idleSeconds = std::max(1, std::atoi(argv[++i]));
        else if (argument == "--keep" && i + 1 < argc)
            keep = fs::absolute(argv[++i]);
        else {
            std::fprintf(stderr, "usage: vael_editor_bench [--idle-seconds N] [--keep <dir>]\n");
            return 2;
        }
    }
    ::signal(SIGPIPE, SIG_IGN);
    try {
        Run run(idleSeconds, keep);
        run.run();
        const int missed = run.missed();
        std::printf("%zu goals, %d missed\n", goals.size(), missed);
        return missed == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vael_editor_bench: %s\n", error.what());
        return 2;
    }
}
