// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FuzzSupport.h"
#include "model/SignalChainModel.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <exception>
#include <string>

namespace qoru::fuzz {

/// Ends the run as a finding of `target` unless `preset` writes, reads back for `family` and writes
/// the same text again. `which` names the preset in the report.
inline void expect_round_trip(const vael::model::SignalChainModel& preset, vael::interface::Device family,
    const char* target, const char* which)
{
    std::string written;
    try {
        written = preset.serializeToString();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", which, e.what());
        fault(target, "a preset cannot be written");
    }
    try {
        const vael::model::SignalChainModel back(nlohmann::json::parse(written), family);
        if (back.serializeToString() != written) {
            std::fprintf(stderr, "%s\n", which);
            fault(target, "a written preset does not read back to the same text");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", which, e.what());
        fault(target, "a written preset does not read back");
    }
}

} // namespace qoru::fuzz
