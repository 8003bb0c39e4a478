// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amp/AmpModel.h"
#include "amp/SimPresetBank.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qoru::sim {

/// What to plug: a new amplifier (`model` set) or, with only the id, the unplugged amplifier of that id
/// again with the state it had.
struct PlugRequest {
    std::string id;
    std::optional<AmpModel> model;
    std::optional<std::string> firmwareVersion; ///< fw=<version>; the amplifier's default when unset
    PresetFill bank = PresetFill::Empty; ///< bank=factory|empty
    bool updateMode = false; ///< update: the amplifier is in firmware-update mode
    /// paced: at most one report per millisecond each way, like USB full speed, so a synchronisation
    /// takes as long as with a real amplifier (seconds, not milliseconds)
    bool paced = false;
};

/// The commands of the rig's control channel, one per line (see SimulatedRig.h for the protocol).
struct RigCommand {
    struct Plug {
        PlugRequest request;
    };
    struct Unplug {
        std::string id;
    };
    struct Silent {
        std::string id;
        bool on = false;
    };
    struct State {
        std::string id;
        std::optional<int> slot; ///< slot=<n>: also that slot's preset (slots count from 0)
    };
    struct Cloud { };
    struct List { };

    std::variant<Plug, Unplug, Silent, State, Cloud, List> command;
};

struct ParsedCommand {
    std::optional<RigCommand> command;
    std::string error; ///< why there is none
};

/// The command of one line (words separated by blanks), or an error text. Pure.
ParsedCommand parse_command(std::string_view line);

/// The plug arguments after the word "plug" ("<id> [<model> [fw=<v>] [bank=factory|empty] [paced]
/// [update]]"), shared by the control command and the --plug option (whose words are separated by commas).
/// Sets `error` and returns nothing for a malformed list. Pure.
std::optional<PlugRequest> parse_plug_words(const std::vector<std::string>& words, std::string& error);

/// The command-line name of a model: "vx25", "vx40s", "vx50" or "dravik".
std::string_view model_key(AmpModel model);
std::optional<AmpModel> model_from_key(std::string_view key);

/// Ids are 1 to 32 letters, digits, '-' or '_'.
bool is_valid_amp_id(std::string_view id);

/// `text` cut at every `separator`, empty pieces dropped. Pure.
std::vector<std::string> split_words(std::string_view text, std::string_view separators);

} // namespace qoru::sim
