// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureFamily.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace qoru::vael::pictures {

// Draws every picture of every family into one folder on worker threads and writes the list of
// files for the resource table: one absolute path a line, families in the order given, sets and
// files in their families' order (so each knob set's frames stand together, ascending).
class PictureGenerator {
public:
    explicit PictureGenerator(std::vector<std::unique_ptr<PictureFamily>> families);

    // All sets of all families, in table order. Throws StyleError from a family, and
    // std::runtime_error when two sets name the same file.
    std::vector<PictureSet> sets() const;

    // Draws and writes the pictures of `sets` into `folder` with `threads` workers (at least
    // one) and writes `list`. Throws the first failure of any worker, after all have stopped.
    static void run(const std::vector<PictureSet>& sets, const std::filesystem::path& folder,
        const std::filesystem::path& list, int threads);

private:
    std::vector<std::unique_ptr<PictureFamily>> families_;
};

} // namespace qoru::vael::pictures
