// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace qoru::vael::ui {

// Writes an exported preset file: the preset document (compact JSON) as one line of 8-bit text
// ending in "\r\n", nothing else.
//
// The file is first written completely to a temporary file in the same folder and then renamed
// over the target, so an existing file of that name is replaced in one step and is left as it was
// when anything fails (a folder that cannot be written, a full disk). Any thread.
class PresetExport {
public:
    struct Result {
        bool written = false;
        // Why nothing was written; empty when written.
        std::string error;
    };

    // The bytes of an exported file for `document`.
    static std::string fileText(const std::string& document);
    // Writes fileText(document) to `target` as described above.
    static Result write(const juce::File& target, const std::string& document);
};

} // namespace qoru::vael::ui
