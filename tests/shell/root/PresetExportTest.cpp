// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting the preset being edited: the file holds the one-line compact document and nothing
// else, replaces a file of the same name in one step, and leaves that file as it was when the
// folder cannot be written.
#include "RootBench.h"

#include "shell/root/PresetExport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

namespace qoru::vael::ui {
namespace {

juce::String contents(const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData(bytes);
    return bytes.toString();
}

class ExportFolder : public ::testing::Test {
protected:
    // A read-only folder is writable again for the scratch folder's removal.
    void TearDown() override { folder.setReadOnly(false, true); }

    int entries() const { return folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"); }

    qoru::testing::ScratchDirectory scratch { "vael-export" };
    juce::File folder { juce::String(scratch.path().string()) };
};

TEST_F(ExportFolder, ReplacesAnExistingFileWithExactlyTheDocumentLine)
{
    const auto target = folder.getChildFile("Clean Tone.preset");
    ASSERT_TRUE(target.replaceWithText("an older, longer preset file\nwith a second line\n"));
    const auto written = PresetExport::write(target, R"({"info":{"displayName":"Clean"}})");
    ASSERT_TRUE(written.written) << written.error;
    EXPECT_EQ(contents(target), "{\"info\":{\"displayName\":\"Clean\"}}\r\n");
    // No temporary file is left beside it.
    EXPECT_EQ(entries(), 1);
}

TEST_F(ExportFolder, AnUnwritableFolderLeavesTheOldFileAndSaysSo)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    const auto target = folder.getChildFile("Lead.preset");
    ASSERT_TRUE(target.replaceWithText("the old preset\r\n"));
    ASSERT_TRUE(folder.setReadOnly(true, false));
    const auto written = PresetExport::write(target, R"({"info":{}})");
    EXPECT_FALSE(written.written);
    EXPECT_FALSE(written.error.empty());
    EXPECT_EQ(contents(target), "the old preset\r\n");
    folder.setReadOnly(false, false);
    EXPECT_EQ(entries(), 1);
}

TEST_F(ExportFolder, AWriteThatRunsOutOfSpaceLeavesTheOldFileAndNoTemporary)
{
    const auto target = folder.getChildFile("Lead.preset");
    ASSERT_TRUE(target.replaceWithText("the old preset\r\n"));
    // Files of this process may grow to 1 KiB only: the larger document cannot be written.
    rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto written = PresetExport::write(target, "{\"info\":\"" + std::string(64 * 1024, 'x') + "\"}");
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written.written);
    EXPECT_FALSE(written.error.empty());
    EXPECT_EQ(contents(target), "the old preset\r\n");
    EXPECT_EQ(entries(), 1);
}

TEST_F(ExportFolder, AFolderNameIsNoTarget)
{
    EXPECT_FALSE(PresetExport::write(folder, "{}").written);
    EXPECT_TRUE(folder.isDirectory());
}

using RootExport = testing::RootBench;

TEST_F(RootExport, WritesThePresetBeingEditedAsOneCompactLine)
{
    const auto amp = connect();
    const auto target = juce::File(scratch.path().string()).getChildFile("Slot 1.preset");
    ASSERT_TRUE(root->exportPresetTo(target));
    const auto text = contents(target).toStdString();

    ASSERT_GE(text.size(), 2U);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    const auto line = text.substr(0, text.size() - 2);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line, app->signalChain().active.value().model.serializeToString());
    EXPECT_TRUE(nlohmann::json::accept(line));
}

} // namespace
} // namespace qoru::vael::ui
