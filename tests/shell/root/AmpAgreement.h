// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window shows against what a simulated amplifier holds: the preset list's names and
// stored bypass states, the header's slot, name, edited mark and audition state, and the name and
// bypass states of the chain shown.
#include "amp/NormalModeAmp.h"
#include "app/App.h"
#include "model/SignalChainModel.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace qoru::vael::ui::testing {

// The name the editor shows for a preset the amplifier stores under `ampName` (two lines of eight
// characters, padded with blanks).
std::string displayed(const std::string& ampName);

// The nodes that are bypassed.
std::set<std::string> bypassed(const std::map<std::string, bool>& states);
std::set<std::string> bypassed(const model::SignalChainModel& preset);

// The amplifier's form of a stored preset's name and the nodes it stores bypassed.
struct StoredSummary {
    std::string name;
    std::set<std::string> bypassed;
};
// Read once per distinct document: the checks after every step of a sequence read the same sixty
// documents of each amplifier again and again, and a parse of each costs most of a run under the
// sanitizers. A copy, as what is kept is dropped now and then. Message thread.
StoredSummary summaryOf(const std::string& document);

// Every way in which the window differs from `amp`, one line each; none when they agree. Only the
// state the user sees and the presets stored are compared, so it holds whenever both have settled.
std::vector<std::string> disagreements(App& app, const sim::NormalModeAmp& amp);

} // namespace qoru::vael::ui::testing
