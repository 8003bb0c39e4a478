// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"

#include <string>

namespace qoru::vael::interface {

/// A preset document to be written into a slot.
struct NewPreset {
    AmpIndex slot;
    /// The complete preset JSON document.
    std::string presetJson;

    friend bool operator==(const NewPreset&, const NewPreset&) = default;
};

} // namespace qoru::vael::interface
