// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PrivateTemporaryFile.h"

#include "../platform/ChildProcess.h"
#include "../platform/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace qoru::vael::ui {
namespace {

namespace fs = std::filesystem;

// The editor's folder is shared by every editor of the user: a sweep for leftovers removes what
// ended operations left, and nothing of an operation still under way, in this process or another.
TEST(PrivateTemporaryFileSweep, RemovesOnlyWhatEndedOperationsLeft)
{
    const qoru::testing::ScratchDirectory scratch("vael-sweep");
    const fs::path folder = scratch.path() / "transfers";

    // Under way here.
    const PrivateTemporaryFile running(folder, "backup-");
    std::ofstream(running.path()) << "dump";
    // Under way in another process, which holds its folder's lock as an editor does.
    const fs::path elsewhere = folder / "backup-elsewhere";
    fs::create_directory(elsewhere);
    std::ofstream(elsewhere / "data") << "dump";
    qoru::testing::ChildProcess other(
        { "/usr/bin/flock", elsewhere.string(), "/bin/sh", "-c", "echo held; read line; exit 0" });
    ASSERT_EQ(other.readLine(), "held");
    // Left by editors that ended mid-operation: their locks ended with them.
    const fs::path crashed = folder / "backup-crashed";
    fs::create_directory(crashed);
    std::ofstream(crashed / "data") << "dump";
    const fs::path stray = folder / "backup-stray";
    std::ofstream(stray) << "not a folder";
    // Another kind of operation's leftover is not this sweep's business.
    const fs::path otherKind = folder / "restore-crashed";
    fs::create_directory(otherKind);

    PrivateTemporaryFile::removeLeftovers(folder, "backup-");
    EXPECT_TRUE(fs::exists(running.path()));
    EXPECT_TRUE(fs::exists(elsewhere / "data"));
    EXPECT_FALSE(fs::exists(crashed));
    EXPECT_FALSE(fs::exists(stray));
    EXPECT_TRUE(fs::exists(otherKind));

    // Once the other process has ended, its folder is a leftover too.
    other.closeInput();
    ASSERT_EQ(other.wait(), 0);
    PrivateTemporaryFile::removeLeftovers(folder, "backup-");
    EXPECT_FALSE(fs::exists(elsewhere));
    EXPECT_TRUE(fs::exists(running.path()));

    // A file made after a sweep is kept by the next one while it lives.
    const PrivateTemporaryFile next(folder, "backup-");
    PrivateTemporaryFile::removeLeftovers(folder, "backup-");
    EXPECT_TRUE(fs::exists(next.path()));
}

} // namespace
} // namespace qoru::vael::ui
