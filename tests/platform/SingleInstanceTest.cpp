// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SingleInstance.h"
#include "platform/HandOffMessage.h"

#include "../base/ScopedEnv.h"
#include "ChildProcess.h"
#include "ScratchDirectory.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <ostream>

namespace qoru::platform {
namespace {

using namespace std::chrono_literals;
using Arguments = std::vector<std::string>;
using Outcome = InstanceClaim::Outcome;
namespace fs = std::filesystem;

// Plays out launches against real sockets, file modes and child processes, to check which launch
// becomes first, which hands its arguments over and which is turned away. The fixture usually
// claims the folder inside the test process, and Received gathers what that claim's listener
// passes on. Further launches are a probe program whose exit status the tests read: 10 where the
// hand-over worked, 11 where the launch refused the socket, 12 where the listener refused a raw
// peer. A last group checks how the default folder is picked from the environment.
constexpr uid_t nobody = 65534;

/// Collects what a listener hands over.
class Received {
public:
    // The lambda keeps a bare pointer to this object, so the object must outlive every listener
    // given the handler. In the fixture it does: claims are locals of the test body and go before
    // the members.
    InstanceListener::ArgumentsHandler handler()
    {
        return [this](Arguments arguments) {
            const std::lock_guard lock(mutex);
            lists.push_back(std::move(arguments));
            changed.notify_all();
        };
    }

    /// The lists so far, once there are at least `count` of them (or at the deadline).
    std::vector<Arguments> waitFor(std::size_t count)
    {
        std::unique_lock lock(mutex);
        // The condition is tested before the first wait, so a list that came in earlier is not
        // missed. The result of the wait is dropped on purpose: after ten seconds the caller gets
        // the shorter vector and its comparison fails. All lists are returned, not just `count`,
        // so a surplus one fails the comparison too.
        changed.wait_for(lock, 10s, [&] { return lists.size() >= count; });
        return lists;
    }

    // Does not wait, so it suits checks that nothing arrived, made once the other process has
    // exited.
    std::vector<Arguments> now()
    {
        const std::lock_guard lock(mutex);
        return lists;
    }

private:
    // Guards `lists`, which the handler fills while a test thread may be blocked in waitFor.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Arguments> lists;
};

/// A connection to the socket that skips every check, as a careless or hostile peer would.
class RawPeer {
public:
    // A failed connect is only recorded in `connected`, so a test has to assert it before sending.
    // The address starts zeroed and one byte less than its size is copied, which keeps the path
    // terminated.
    explicit RawPeer(const fs::path& socket)
        : fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawPeer() { ::close(fd); }

    // With `finish` the write side is shut, so the listener sees the end of the message while its
    // answer can still be read. Without it the listener is left waiting for more. MSG_NOSIGNAL
    // turns a connection already closed by the listener into a false result instead of a SIGPIPE
    // that would end the test program.
    bool send(std::string_view bytes, bool finish = true)
    {
        const bool sent
            = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
        if (finish) {
            ::shutdown(fd, SHUT_WR);
        }
        return sent;
    }

    /// Whether the listener confirmed before closing the connection.
    bool confirmed()
    {
        // A connection closed without an answer also makes poll return 1, but recv then yields 0
        // or an error, so the result is false. The poll waits at most ten seconds.
        char answer = 0;
        pollfd watched { fd, POLLIN, 0 };
        return ::poll(&watched, 1, 10000) == 1 && ::recv(fd, &answer, 1, 0) == 1 && answer == 'K';
    }

    bool connected = false;

private:
    int fd;
};

// The `run` folder is only named here, not created: claim_instance has to make it, or a test
// prepares it first. The paths are built from the members above them, so their order matters.
class SingleInstance : public ::testing::Test {
protected:
    SingleInstance()
    {
        // Other users must be able to pass through to the folder for the tests that run them.
        ::chmod(scratch.path().c_str(), 0711);
    }

    // Uses EXPECT because a gtest ASSERT cannot return from a function with a result. Callers keep
    // the claim in a local until the test ends.
    InstanceClaim claimFirst(InstanceOptions options = {})
    {
        auto claim = claim_instance({}, received.handler(), folder, options);
        EXPECT_EQ(claim.outcome, Outcome::first) << claim.problem;
        return claim;
    }

    std::unique_ptr<testing::ChildProcess> launch(Arguments arguments, std::optional<uid_t> user = {})
    {
        // The child's command line becomes the probe's path, the folder and then the caller's
        // arguments, so `{ "again" }` is sent as a third entry.
        arguments.insert(arguments.begin(), { probe(user), folder.string() });
        return std::make_unique<testing::ChildProcess>(arguments, testing::ChildProcess::Options { user });
    }

    /// The stand-in launch; for another user a copy in the scratch folder, which that user can reach
    /// wherever the build tree lies.
    std::string probe(std::optional<uid_t> user)
    {
        if (!user) {
            return VAEL_INSTANCE_PROBE;
        }
        const fs::path copy = scratch.path() / "instance_probe";
        // One copy serves all launches of a test, as the scratch folder lives as long as the
        // fixture.
        if (!fs::exists(copy)) {
            fs::copy_file(VAEL_INSTANCE_PROBE, copy);
            // These bits add up to 0755: another user may read and run the copy but not change it.
            fs::permissions(copy,
                fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec | fs::perms::group_read
                    | fs::perms::others_read);
        }
        return copy.string();
    }

    static bool root() { return ::geteuid() == 0; }

    testing::ScratchDirectory scratch { "vael-instance" };
    const fs::path folder = scratch.path() / "run";
    const fs::path socket = folder / "TalsenVael.socket";
    const fs::path lock = folder / "TalsenVael.lock";
    Received received;
};

TEST_F(SingleInstance, SecondLaunchHandsItsArgumentsToTheFirstAndExits)
{
    const auto first = claimFirst();
    // lstat looks at the entry itself, so a symbolic link would not pass for the socket or the
    // folder it points to.
    struct stat info { };
    ASSERT_EQ(::lstat(socket.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The empty string and the one with a space show that the boundaries between arguments survive
    // the transfer.
    const Arguments redirect { "talsenvael://loggedin?code=c0de&state=5tate", "", "two words" };
    auto second = launch(redirect);
    EXPECT_EQ(second->wait(), 10) << second->errorOutput();
    EXPECT_EQ(received.waitFor(1), std::vector<Arguments> { redirect });
}

TEST_F(SingleInstance, ArgumentsBeyondTheLimitHandOverAnEmptyList)
{
    const auto first = claimFirst();
    auto second = launch(Arguments(hand_off::maxArguments + 1, "x"));
    EXPECT_EQ(second->wait(), 10) << second->errorOutput();
    // One empty list is expected, not zero lists: the first instance still hears of the launch,
    // but gets none of the surplus arguments, nor a shortened list.
    EXPECT_EQ(received.waitFor(1), std::vector<Arguments> { Arguments {} });
}

TEST_F(SingleInstance, TheFirstInAnotherProcessReceivesAndItsStaleSocketIsReplacedAfterItDies)
{
    auto editor = launch({});
    // Reading this line also waits until the child holds the claim; claiming earlier could make
    // the test process the first.
    ASSERT_EQ(editor->readLine(), "first") << editor->errorOutput();
    const auto handedOver = claim_instance({ "to-the-other" }, received.handler(), folder);
    EXPECT_EQ(handedOver.outcome, Outcome::handedOver) << handedOver.problem;
    EXPECT_EQ(editor->readLine(), "to-the-other");

    editor->kill(); // no clean-up: the socket file stays, the lock ends with the process
    // symlink_status checks that the file is there without following a link or connecting to it.
    ASSERT_TRUE(fs::exists(fs::symlink_status(socket)));
    const auto first = claimFirst();
    auto third = launch({ "again" });
    EXPECT_EQ(third->wait(), 10) << third->errorOutput();
    EXPECT_EQ(received.waitFor(1), std::vector<Arguments> { { "again" } });
}

// `spoil` alters the socket file after the first instance has claimed it, and `problem` is a piece
// of the text the refused launch must print.
struct RefusedSocketCase {
    const char* name;
    bool needsRoot;
    std::function<void(const fs::path& socket)> spoil;
    const char* problem;
};

// gtest finds this by argument-dependent lookup and prints the case's name in failures instead of
// its raw bytes.
void PrintTo(const RefusedSocketCase& c, std::ostream* out)
{
    *out << c.name;
}

class RefusedSocket : public SingleInstance, public ::testing::WithParamInterface<RefusedSocketCase> { };

TEST_P(RefusedSocket, GetsNoArguments)
{
    if (GetParam().needsRoot && !root()) {
        GTEST_SKIP() << "needs root to give a file to another user";
    }
    const auto first = claimFirst();
    // Spoiling comes after the claim, so a listener exists and the refusal has to come from the
    // launch's look at the file.
    GetParam().spoil(socket);
    auto second = launch({ "talsenvael://loggedin?code=secret&state=s" });
    EXPECT_EQ(second->wait(), 11);
    EXPECT_NE(second->errorOutput().find(GetParam().problem), std::string::npos);
    EXPECT_TRUE(received.now().empty());
}

// The last lambda names each test after its case, as in
// SocketFile/RefusedSocket.GetsNoArguments/WrongMode. Names must therefore be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(SocketFile, RefusedSocket,
    ::testing::Values(RefusedSocketCase { "WrongMode", false,
                          [](const fs::path& s) { ::chmod(s.c_str(), 0666); }, "mode 0666" },
        RefusedSocketCase { "OtherUsers", true,
            [](const fs::path& s) { ::lchown(s.c_str(), nobody, nobody); }, "belongs to another user" },
        RefusedSocketCase { "NotASocket", false,
            [](const fs::path& s) {
                // The replacement gets mode 0600, the same as a real socket file here, so only its
                // type is wrong.
                fs::remove(s);
                std::ofstream(s).put('x');
                fs::permissions(s, fs::perms::owner_read | fs::perms::owner_write);
            },
            "is not a socket" },
        RefusedSocketCase { "SymbolicLink", false,
            [](const fs::path& s) {
                // The link leads to the listener's real socket, so following it would reach a
                // working listener. The launch must judge the link itself.
                fs::rename(s, s.string() + ".real");
                fs::create_symlink(s.string() + ".real", s);
            },
            "is not a socket" }),
    [](const auto& param) { return std::string(param.param.name); });

// `prepare` sets up the folder before any claim is made, unlike `spoil`, which works on a claimed
// one.
struct UnsafeFolderCase {
    const char* name;
    bool needsRoot;
    std::function<void(const fs::path& folder, const fs::path& scratch)> prepare;
};

void PrintTo(const UnsafeFolderCase& c, std::ostream* out)
{
    *out << c.name;
}

class UnsafeFolder : public SingleInstance, public ::testing::WithParamInterface<UnsafeFolderCase> { };

TEST_P(UnsafeFolder, IsNotUsed)
{
    if (GetParam().needsRoot && !root()) {
        GTEST_SKIP() << "needs root to give a file to another user";
    }
    GetParam().prepare(folder, scratch.path());
    const auto claim = claim_instance({ "x" }, received.handler(), folder);
    EXPECT_EQ(claim.outcome, Outcome::unavailable);
    EXPECT_FALSE(claim.problem.empty());
    // For a linked folder this path resolves through the link, so a socket created in the link's
    // target would be noticed as well.
    EXPECT_FALSE(fs::exists(fs::symlink_status(socket)));
}

INSTANTIATE_TEST_SUITE_P(Folder, UnsafeFolder,
    ::testing::Values(UnsafeFolderCase { "OpenToOthers", false,
                          [](const fs::path& f, const fs::path&) {
                              // The mode is set by a separate chmod because the umask may take
                              // bits away from a newly created folder.
                              fs::create_directory(f);
                              ::chmod(f.c_str(), 0755);
                          } },
        UnsafeFolderCase { "SymbolicLink", false,
            [](const fs::path& f, const fs::path& s) {
                // The target is private and belongs to the test's user, so the link is the only
                // reason to refuse.
                fs::create_directory(s / "elsewhere");
                ::chmod((s / "elsewhere").c_str(), 0700);
                fs::create_directory_symlink(s / "elsewhere", f);
            } },
        UnsafeFolderCase { "OtherUsers", true,
            [](const fs::path& f, const fs::path&) {
                fs::create_directory(f);
                ::chmod(f.c_str(), 0700);
                ::chown(f.c_str(), nobody, nobody);
            } },
        UnsafeFolderCase { "LockFileOfOtherUser", true,
            [](const fs::path& f, const fs::path&) {
                fs::create_directory(f);
                ::chmod(f.c_str(), 0700);
                // The folder itself is in order here; only the owner of the lock file is wrong.
                std::ofstream(f / "TalsenVael.lock").put('x');
                ::chown((f / "TalsenVael.lock").c_str(), nobody, nobody);
            } },
        UnsafeFolderCase { "LockIsASymbolicLink", false,
            [](const fs::path& f, const fs::path& s) {
                fs::create_directory(f);
                ::chmod(f.c_str(), 0700);
                // An ordinary file of the test's own user is the target, which leaves the link as
                // the only thing out of order.
                std::ofstream(s / "target").put('x');
                fs::create_symlink(s / "target", f / "TalsenVael.lock");
            } }),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SingleInstance, ListenerRefusesAPeerOfAnotherUser)
{
    if (!root()) {
        GTEST_SKIP() << "needs root to run a peer as another user";
    }
    const auto first = claimFirst();
    // Open the way so that only the listener's own check stands between the peer and the editor.
    ::chmod(folder.c_str(), 0711);
    ::chmod(socket.c_str(), 0666);
    testing::ChildProcess peer({ probe(nobody), "--raw", socket.string(), "from-nobody" }, { nobody });
    EXPECT_EQ(peer.wait(), 12) << peer.errorOutput();
    EXPECT_TRUE(received.now().empty());

    ::chmod(socket.c_str(), 0600);
    ::chmod(folder.c_str(), 0700);
    // The modes had to be restored first, since a launch refuses a socket of mode 0666. Its
    // success shows that the listener keeps serving after turning a peer away.
    auto second = launch({ "still-listening" });
    EXPECT_EQ(second->wait(), 10) << second->errorOutput();
    EXPECT_EQ(received.waitFor(1), std::vector<Arguments> { { "still-listening" } });
}

TEST_F(SingleInstance, LaunchRefusesAListenerOfAnotherUser)
{
    if (!root()) {
        GTEST_SKIP() << "needs root to run a launch as another user";
    }
    const auto first = claimFirst();
    // Every file looks like the launching user's own; only the listener's credentials give it away.
    for (const fs::path& path : { folder, lock, socket }) {
        // Only the files change owner; the listening process still runs as root. The launch as
        // `nobody` thus finds its own files but a listener of another user.
        ASSERT_EQ(::lchown(path.c_str(), nobody, nobody), 0);
    }
    auto second = launch({ "talsenvael://loggedin?code=secret&state=s" }, nobody);
    EXPECT_EQ(second->wait(), 11);
    EXPECT_NE(second->errorOutput().find("belongs to another user"), std::string::npos);
    EXPECT_TRUE(received.now().empty());
}

TEST_F(SingleInstance, ListenerSurvivesBadMessagesAndStalledPeers)
{
    // The readLimit of 200 ms is far below the ten seconds that waitFor and confirmed allow, so a
    // stalled peer can be dropped within the test.
    const auto first = claimFirst({ .patience = 3000ms, .readLimit = 200ms });
    const std::string good = hand_off::encode({ "never" });
    // The three are text that is no message, a valid message one byte short, and one 100 bytes
    // over the limit.
    const std::vector<std::string> bad {
        "hello",
        good.substr(0, good.size() - 1),
        std::string(hand_off::maxBytes + 100, 'x'),
    };
    for (const std::string& bytes : bad) {
        RawPeer peer(socket);
        ASSERT_TRUE(peer.connected);
        // The result is ignored because the listener may close the connection before it has taken
        // all the oversized bytes.
        peer.send(bytes);
        EXPECT_FALSE(peer.confirmed()) << bytes.size() << " bytes";
    }
    RawPeer stalled(socket);
    ASSERT_TRUE(stalled.connected);
    stalled.send(good.substr(0, 6), false); // then nothing, and the connection stays open

    auto second = launch({ "after-all-that" });
    EXPECT_EQ(second->wait(), 10) << second->errorOutput();
    // Exact equality also shows that none of the bad messages reached the handler.
    EXPECT_EQ(received.waitFor(1), std::vector<Arguments> { { "after-all-that" } });
    EXPECT_FALSE(stalled.confirmed());
}

struct FolderCase {
    const char* name;
    /// Sets XDG_RUNTIME_DIR (or unsets it) in the scratch folder; true when it should be used.
    std::function<bool(const fs::path& scratch)> prepare;
};

void PrintTo(const FolderCase& c, std::ostream* out)
{
    *out << c.name;
}

class DefaultFolder : public ::testing::TestWithParam<FolderCase> {
protected:
    testing::ScratchDirectory scratch { "vael-runtime" };
    // The cases call setenv and unsetenv directly, so this object is what keeps their changes to
    // one test.
    testing::ScopedEnv runtime { "XDG_RUNTIME_DIR", nullptr };
    // Points the temporary folder into the scratch folder, where the fallback is then expected.
    // `scratch` must be declared first, as its path is used here.
    testing::ScopedEnv temporary { "TMPDIR", scratch.path().c_str() };
};

TEST_P(DefaultFolder, IsTheRuntimeFolderOnlyWhenItIsPrivate)
{
    const bool runtimeUsed = GetParam().prepare(scratch.path());
    // When the runtime folder is turned down, user 1000 would get TalsenVael-1000 in the temporary
    // folder.
    const fs::path expected = runtimeUsed ? scratch.path() / "runtime"
                                          : scratch.path() / ("TalsenVael-" + std::to_string(::geteuid()));
    EXPECT_EQ(default_instance_directory(), expected);
}

fs::path make_runtime(const fs::path& scratch, mode_t mode)
{
    // The name must stay `runtime`, as the test builds its expected path from it.
    const fs::path runtime = scratch / "runtime";
    fs::create_directory(runtime);
    ::chmod(runtime.c_str(), mode);
    return runtime;
}

// Each lambda returns whether its folder should be accepted. Only an absolute, existing folder of
// mode 0700 is; with 0755, a relative path, a missing folder or no variable, the fallback is
// expected.
INSTANTIATE_TEST_SUITE_P(Runtime, DefaultFolder,
    ::testing::Values(FolderCase { "Private",
                          [](const fs::path& s) {
                              ::setenv("XDG_RUNTIME_DIR", make_runtime(s, 0700).c_str(), 1);
                              return true;
                          } },
        FolderCase { "Unset",
            [](const fs::path&) {
                ::unsetenv("XDG_RUNTIME_DIR");
                return false;
            } },
        FolderCase { "Relative",
            [](const fs::path&) {
                ::setenv("XDG_RUNTIME_DIR", "run/user", 1);
                return false;
            } },
        FolderCase { "OpenToOthers",
            [](const fs::path& s) {
                ::setenv("XDG_RUNTIME_DIR", make_runtime(s, 0755).c_str(), 1);
                return false;
            } },
        FolderCase { "Missing",
            [](const fs::path& s) {
                ::setenv("XDG_RUNTIME_DIR", (s / "runtime").c_str(), 1);
                return false;
            } }),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace qoru::platform
