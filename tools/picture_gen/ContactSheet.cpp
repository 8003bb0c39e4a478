// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContactSheet.h"

#include "PngFile.h"

#include <algorithm>
#include <stdexcept>

namespace qoru::vael::pictures {

namespace {

// Lays out the preview pictures in three passes. The first reads them back from disk and groups
// them into cells, one or more per set; the second flows the cells into rows and finds the sheet's
// size; the third draws panels, titles and pictures and writes the file. A cell's width counts one
// gap after each picture, and the later passes add one more gap for its left margin.
constexpr int gap = 12;
constexpr int titleHeight = 28;
constexpr int maxWidth = 1900;

struct Cell {
    std::string title;
    std::vector<juce::Image> pictures;
    int width = 0;
    int height = 0;
};

} // namespace

void ContactSheet::write(const std::vector<PictureSet>& sets, const std::filesystem::path& folder,
    const std::filesystem::path& sheet, const Lettering& lettering)
{
    // A set with many previews (the legends) wraps onto rows of its own.
    std::vector<Cell> cells;
    for (const auto& set : sets) {
        Cell cell;
        cell.title = set.title;
        for (int index : set.previews) {
            const auto file = folder / set.files.at(static_cast<std::size_t>(index));
            auto picture = PngFile::read(file);
            if (!picture.isValid())
                throw std::runtime_error("cannot read " + file.string() + " for the contact sheet");
            // The limit is 1876, so the widest wrapped cell makes a panel of 1888, which starts at
            // x = 12 and ends at exactly 1900. A picture wider than that still gets a cell of its
            // own, because an empty cell is not pushed.
            if (cell.width + picture.getWidth() + gap > maxWidth - 2 * gap && !cell.pictures.empty()) {
                cells.push_back(std::move(cell));
                cell = Cell();
                // Built from the set's title, because the cell's own title was just moved away.
                cell.title = set.title + " (continued)";
            }
            cell.width += picture.getWidth() + gap;
            cell.height = std::max(cell.height, picture.getHeight());
            cell.pictures.push_back(std::move(picture));
        }
        cells.push_back(std::move(cell));
    }

    // Flow the cells into rows.
    struct Placed {
        // Points into `cells`, which must not grow or be reordered once placing begins.
        const Cell* cell;
        int x;
        int y;
    };
    std::vector<Placed> placed;
    int x = gap, y = gap, rowHeight = 0, width = 0;
    for (const auto& cell : cells) {
        const int w = cell.width + gap;
        if (x + w > maxWidth && x > gap) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        placed.push_back({ &cell, x, y });
        x += w;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, cell.height + titleHeight + gap);
    }
    const int height = y + rowHeight + gap;

    // Without any cells the width stays 0, so both sides are held to at least one pixel.
    juce::Image image(
        juce::Image::ARGB, std::max(width, 1), std::max(height, 1), true, juce::SoftwareImageType());
    juce::Graphics g(image);
    g.fillAll(juce::Colour(0xff2b2a28));
    for (const auto& p : placed) {
        const juce::Rectangle<int> panel(p.x, p.y, p.cell->width + gap, p.cell->height + titleHeight + gap);
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xff807a70), panel.getTopLeft().toFloat(),
            juce::Colour(0xff68635b), panel.getBottomLeft().toFloat(), false));
        g.fillRoundedRectangle(panel.toFloat(), 6.0f);
        g.setColour(juce::Colour(0xfff4f1ea));
        g.fillPath(lettering.atTopLeft(p.cell->title, 13.0f,
            juce::Point<float>(static_cast<float>(p.x + gap), static_cast<float>(p.y + 8))));
        int px = p.x + gap;
        for (const auto& picture : p.cell->pictures) {
            g.drawImageAt(picture, px, p.y + titleHeight + (p.cell->height - picture.getHeight()) / 2);
            px += picture.getWidth() + gap;
        }
    }
    PngFile::write(image, sheet);
}

} // namespace qoru::vael::pictures
