// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small resource tables and log capture for the asset registry and module layout tests.
#include "assets/ResourceTable.h"

#include <juce_graphics/juce_graphics.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace qoru::vael::ui::testing {

// A PNG picture of the given size: frame pictures are told apart by their width.
inline std::string png_bytes(int width, int height = 4)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream(image, stream);
    return { static_cast<const char*>(stream.getData()), stream.getDataSize() };
}

// A resource table held in memory, in the order the entries are added.
class LayoutFixtureTable {
public:
    LayoutFixtureTable() = default;
    explicit LayoutFixtureTable(std::vector<std::pair<std::string, std::string>> entries)
        : entries_(std::move(entries))
    {
    }

    LayoutFixtureTable& add(std::string name, std::string bytes)
    {
        entries_.emplace_back(std::move(name), std::move(bytes));
        return *this;
    }

    // The frames 00 .. count-1 of a knob set ("s", "m" or "l"), frame n being n + 1 pixels wide;
    // `skip` leaves one frame number out.
    LayoutFixtureTable& addKnobSet(
        const std::string& style, const std::string& size, int count, int skip = -1)
    {
        for (int frame = 0; frame < count; ++frame)
            if (frame != skip)
                add(fmt::format("knob_{}_{}_{:02}_2x_png", style, size, frame), png_bytes(frame + 1));
        return *this;
    }

    LayoutFixtureTable& addPicture(const std::string& key) { return add(key + "_png", png_bytes(8)); }

    // The table's view; this object must outlive it and gets no more entries meanwhile.
    ResourceTable table()
    {
        names_.clear();
        for (const auto& entry : entries_)
            names_.push_back(entry.first.c_str());
        return { names_, [this](const char* name, int& size) -> const char* {
                    for (const auto& [entryName, bytes] : entries_)
                        if (entryName == name) {
                            size = static_cast<int>(bytes.size());
                            return bytes.c_str();
                        }
                    size = 0;
                    return nullptr;
                } };
    }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
    std::vector<const char*> names_;
};

// Names each case of a parameter table by the table row's `name`.
struct CaseName {
    template <typename Row> std::string operator()(const ::testing::TestParamInfo<Row>& row) const
    {
        return row.param.name;
    }
};

// Prints a table row as its name in test listings; a test file brings it into its own namespace
// with `using qoru::vael::ui::testing::PrintTo;` so that its rows find it.
template <typename Row>
requires requires(const Row& row)
{
    row.name;
}
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

// Sends the process-wide logger's lines ("level message") into a string while alive.
class LayoutLogCapture {
public:
    LayoutLogCapture()
        : previous_(spdlog::default_logger())
    {
        auto logger = std::make_shared<spdlog::logger>(
            "capture", std::make_shared<spdlog::sinks::ostream_sink_st>(stream_));
        logger->set_pattern("%l %v");
        spdlog::set_default_logger(logger);
    }
    ~LayoutLogCapture() { spdlog::set_default_logger(previous_); }
    LayoutLogCapture(const LayoutLogCapture&) = delete;
    LayoutLogCapture& operator=(const LayoutLogCapture&) = delete;

    std::string text() const { return stream_.str(); }
    bool has(const std::string& line) const { return has_line(text(), line); }

    // True when `log` holds `line` as one whole line.
    static bool has_line(const std::string& log, const std::string& line)
    {
        return ("\n" + log).find("\n" + line + "\n") != std::string::npos;
    }

private:
    std::ostringstream stream_;
    std::shared_ptr<spdlog::logger> previous_;
};

} // namespace qoru::vael::ui::testing
