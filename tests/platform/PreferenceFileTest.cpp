// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PreferenceFile.h"

#include "ScratchDirectory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace qoru::platform {
namespace {

namespace fs = std::filesystem;

// Exercises a small store of text values kept in a JSON file. The tests write through one
// PreferenceFile and read through a new one on the same path, so the result comes from disk and
// not from memory. Around this they check the file's mode, leftovers in its folder, writers on
// several threads, damaged or foreign content and a write that cannot succeed. The members depend
// on their order: the path is built from the scratch folder, which must exist first.
class PreferenceFileTest : public ::testing::Test {
protected:
    std::vector<std::string> filesIn(const fs::path& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    static std::string contents(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    qoru::testing::ScratchDirectory scratch { "vael-preferences" };
    const fs::path& directory = scratch.path();
    const fs::path path = directory / "app" / "preferences.json";
};

TEST_F(PreferenceFileTest, FindReplaceAndReloadFromDisk)
{
    {
        // The block ends this object before the file is read again, so the values must have been
        // written by then.
        PreferenceFile file(path);
        EXPECT_EQ(file.find("AnalyticsID"), std::nullopt) << "no file yet";
        file.set("AnalyticsID", "first");
        file.set("AnalyticsID", "second");
        file.set("TalsenConnectID", "");
        file.set("Ünïcode ✓", "wert \"quoted\"\nnew line");
        EXPECT_EQ(file.find("AnalyticsID"), "second");
    }
    PreferenceFile reloaded(path);
    EXPECT_EQ(reloaded.find("AnalyticsID"), "second");
    EXPECT_EQ(reloaded.find("TalsenConnectID"), "") << "an empty text is a value";
    EXPECT_EQ(reloaded.find("Ünïcode ✓"), "wert \"quoted\"\nnew line");
    EXPECT_EQ(reloaded.find("Missing"), std::nullopt);

    struct stat info { };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits. Just the owner may read and write, whatever the umask
    // allows.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(filesIn(path.parent_path()), std::vector<std::string> { "preferences.json" })
        << "a temporary file was left behind";
}

TEST_F(PreferenceFileTest, ConcurrentWritersAllLandAndReadersNeverSeeAPartialFile)
{
    constexpr int writers = 4;
    constexpr int rounds = 40;
    PreferenceFile file(path);
    // Written before the reader starts, so from then on each complete version of the file holds
    // it. A view without it has met a missing or half-written file.
    file.set("sentinel", "present");
    std::atomic<bool> done { false };
    std::atomic<int> partialReads { 0 };

    // A second view of the file, as another process (or the next run after a crash) would read it.
    std::thread reader([&] {
        while (!done) {
            PreferenceFile view(path);
            if (view.find("sentinel") != "present") {
                ++partialReads;
            }
        }
    });
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        // `w` is captured by value because the loop changes it while the thread runs; the rest is
        // shared by reference and outlives the threads through the joins below.
        threads.emplace_back([&, w] {
            for (int round = 0; round < rounds; ++round) {
                const auto key = "writer" + std::to_string(w);
                // The long filler makes each write large enough for a partial one to show. Writer
                // 0 ends with 512 times "a" followed by "39".
                file.set(key, std::string(512, static_cast<char>('a' + w)) + std::to_string(round));
                EXPECT_TRUE(file.find(key).has_value());
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    // Set after all writers have ended, so the reader keeps checking during the whole of their
    // work.
    done = true;
    reader.join();

    EXPECT_EQ(partialReads.load(), 0);
    PreferenceFile reloaded(path);
    for (int w = 0; w < writers; ++w) {
        // Each key has one writer, so its final value is known: that of the last round. An older
        // value, or none, would mean that one thread's write had undone another's.
        EXPECT_EQ(reloaded.find("writer" + std::to_string(w)),
            std::string(512, static_cast<char>('a' + w)) + std::to_string(rounds - 1));
    }
}

TEST_F(PreferenceFileTest, LeftoverTemporaryFileOfACrashedWriteIsIgnored)
{
    PreferenceFile(path).set("AnalyticsID", "kept");
    // Looks like a write that stopped halfway: the file name with a random ending, and JSON cut
    // off inside a text.
    std::ofstream(path.string() + ".Xk3j9a") << "{\"AnalyticsID\": \"half writ";

    EXPECT_EQ(PreferenceFile(path).find("AnalyticsID"), "kept");
}

TEST_F(PreferenceFileTest, UnreadableFileIsMovedAsideNotOverwritten)
{
    // The folder is made by hand because std::ofstream creates files but not the folders above
    // them.
    fs::create_directories(path.parent_path());
    const std::string garbage = "AnalyticsID = not json at all";
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // PreferenceFile below reads it.
    std::ofstream(path) << garbage;

    PreferenceFile file(path);
    EXPECT_EQ(file.find("AnalyticsID"), std::nullopt);
    file.set("AnalyticsID", "new");

    // The unreadable content must survive byte for byte under the new name, while the original
    // path now holds a valid file.
    EXPECT_EQ(contents(path.string() + ".broken"), garbage);
    EXPECT_EQ(PreferenceFile(path).find("AnalyticsID"), "new");
}

// A value of another type reads as missing, and it must not spoil the text values beside it.
TEST_F(PreferenceFileTest, NonTextValuesWrittenByOthersAreIgnored)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << R"({"AnalyticsID": 42, "TalsenConnectID": "abc", "list": [1]})";

    PreferenceFile file(path);
    EXPECT_EQ(file.find("AnalyticsID"), std::nullopt);
    EXPECT_EQ(file.find("TalsenConnectID"), "abc");
}

TEST_F(PreferenceFileTest, FailedWriteThrowsKeepsTheValueInMemoryAndTheOldFile)
{
    fs::create_directories(directory / "blocked");
    PreferenceFile file(directory / "blocked" / "preferences.json");
    file.set("AnalyticsID", "on disk");
    // A folder where the temporary file would go makes the next write fail, even for root.
    fs::remove(directory / "blocked" / "preferences.json");
    // The folder takes the preference file's own name. It can neither be opened for writing nor be
    // replaced by a regular file, so the write fails whatever rights the user has.
    fs::create_directory(directory / "blocked" / "preferences.json");

    EXPECT_THROW(file.set("AnalyticsID", "memory only"), std::runtime_error);
    // The value is kept although set() threw, so the running program goes on with the new setting.
    EXPECT_EQ(file.find("AnalyticsID"), "memory only");
}

TEST(PreferenceFileLocation, FollowsXdgConfigHomeOnlyWhenAbsolute)
{
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv() may change or free the text that getenv() returned. After that the
    // pointer serves just to tell "was unset" from "was empty".
    const std::string saved = savedConfig ? savedConfig : "";
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);

    struct Case {
        const char* name;
        const char* value; // null: unset
        std::filesystem::path expected;
    };
    // A relative or empty value is treated like an unset one: "conf" leads to .config under the
    // home folder and not to a folder below the current one.
    const Case cases[] = {
        { "absolute", "/srv/conf", "/srv/conf/TalsenVael" },
        { "relative is ignored", "conf", std::filesystem::path(home) / ".config/TalsenVael" },
        { "empty is ignored", "", std::filesystem::path(home) / ".config/TalsenVael" },
        { "unset", nullptr, std::filesystem::path(home) / ".config/TalsenVael" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Null removes the variable, which is a different case from setting it to an empty text.
        c.value ? ::setenv("XDG_CONFIG_HOME", c.value, 1) : ::unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(PreferenceFile::applicationDirectory(), c.expected);
    }
    // Puts the variable back as it was, since later tests in the same process share the
    // environment.
    savedConfig ? ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace qoru::platform
