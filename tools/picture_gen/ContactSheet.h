// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Lettering.h"
#include "PictureFamily.h"

#include <filesystem>
#include <vector>

namespace qoru::vael::pictures {

// One picture for people to look at: every set's preview pictures side by side under its title,
// on a mid-tone panel so dark and light pictures both show. Reads the pictures back from
// `folder`, where the generator wrote them.
class ContactSheet {
public:
    // Throws std::runtime_error when a preview cannot be read or the sheet cannot be written.
    static void write(const std::vector<PictureSet>& sets, const std::filesystem::path& folder,
        const std::filesystem::path& sheet, const Lettering& lettering);
};

} // namespace qoru::vael::pictures
