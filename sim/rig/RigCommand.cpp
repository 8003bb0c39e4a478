// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig/RigCommand.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace qoru::sim {

namespace {

// Searched in both directions by model_key and model_from_key. The error text in parse_plug_words
// spells the keys out again, so a new model has to be added there as well.
constexpr std::array<std::pair<std::string_view, AmpModel>, 4> modelKeys { {
    { "vx25", AmpModel::BrantorVX25 },
    { "vx40s", AmpModel::BrantorVX40s },
    { "vx50", AmpModel::BrantorVX50 },
    { "dravik", AmpModel::DravikVX25 },
} };

// The strict size test demands at least one character after the key: "fw=" alone does not match
// and ends as an unknown setting. `value` is untouched when the result is false.
bool takes_value(const std::string& word, std::string_view key, std::string& value)
{
    if (word.size() <= key.size() || word.compare(0, key.size(), key) != 0)
        return false;
    value = word.substr(key.size());
    return true;
}

// Shared by the commands that take just an id; `make` turns the checked id into the right
// alternative. `words` must hold at least the verb, because the usage text reads words[0].
std::optional<RigCommand> id_command(const std::vector<std::string>& words, std::string& error, auto make)
{
    if (words.size() != 2) {
        error = "usage: " + words[0] + " <id>";
        return std::nullopt;
    }
    if (!is_valid_amp_id(words[1])) {
        error = "not an amplifier id: " + words[1];
        return std::nullopt;
    }
    return RigCommand { make(words[1]) };
}

} // namespace

std::string_view model_key(AmpModel model)
{
    for (const auto& [key, value] : modelKeys)
        if (value == model)
            return key;
    // Reached only for a model that the table lacks.
    return "unknown";
}

std::optional<AmpModel> model_from_key(std::string_view key)
{
    for (const auto& [name, value] : modelKeys)
        if (name == key)
            return value;
    return std::nullopt;
}

bool is_valid_amp_id(std::string_view id)
{
    // The ranges are compared directly, so the locale has no influence. Blanks, commas and '=' are
    // excluded, which keeps an id a single word in both the control line and the --plug list.
    return !id.empty() && id.size() <= 32 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
            || c == '_';
    });
}

std::vector<std::string> split_words(std::string_view text, std::string_view separators)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        // find_first_of gives npos after the last separator; min turns that into the end of the
        // text. "a,,b" yields the ranges 0-1, 2-2 (empty, dropped) and 3-4.
        const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
        if (end > start)
            words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

std::optional<PlugRequest> parse_plug_words(const std::vector<std::string>& words, std::string& error)
{
    // The emptiness test has to come first, as words[0] is read right after it.
    if (words.empty() || !is_valid_amp_id(words[0])) {
        error = words.empty() ? "an amplifier id is needed" : "not an amplifier id: " + words[0];
        return std::nullopt;
    }
    PlugRequest request;
    request.id = words[0];
    // An id alone is valid here and leaves `model` unset, which asks for a known amplifier to be
    // plugged again.
    if (words.size() == 1)
        return request;
    request.model = model_from_key(words[1]);
    if (!request.model) {
        error = "unknown model " + words[1] + " (vx25, vx40s, vx50 or dravik)";
        return std::nullopt;
    }
    // `request.bank` has a default, so it cannot show whether bank=empty was written out; the
    // check for update mode needs to know.
    bool bankGiven = false;
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::string& word = words[i];
        std::string value;
        if (takes_value(word, "fw=", value)) {
            request.firmwareVersion = value;
        } else if (takes_value(word, "bank=", value) && (value == "factory" || value == "empty")) {
            // Any other bank value fails the condition above and falls through to the
            // unknown-setting error.
            request.bank = value == "factory" ? PresetFill::Factory : PresetFill::Empty;
            bankGiven = true;
        } else if (word == "update") {
            request.updateMode = true;
        } else if (word == "paced") {
            request.paced = true;
        } else {
            error = "unknown plug setting " + word + " (fw=<version>, bank=factory|empty, paced, update)";
            return std::nullopt;
        }
    }
    // Checked after the loop so that the order of the words does not matter: "update paced" and
    // "paced update" are both refused.
    if (request.updateMode && (request.firmwareVersion || bankGiven || request.paced)) {
        error = "fw=, bank= and paced do not apply to an amplifier in firmware-update mode";
        return std::nullopt;
    }
    return request;
}

ParsedCommand parse_command(std::string_view line)
{
    using Plug = RigCommand::Plug;
    using Silent = RigCommand::Silent;
    using State = RigCommand::State;
    ParsedCommand parsed;
    const std::vector<std::string> words = split_words(line, " \t\r");
    if (words.empty()) {
        parsed.error = "empty command";
        return parsed;
    }
    const std::string& verb = words[0];
    if (verb == "plug") {
        // For a bare "plug" this list is empty, and parse_plug_words answers that an id is needed.
        if (auto request = parse_plug_words({ words.begin() + 1, words.end() }, parsed.error))
            parsed.command = RigCommand { Plug { std::move(*request) } };
    } else if (verb == "unplug") {
        parsed.command = id_command(
            words, parsed.error, [](const std::string& id) { return RigCommand::Unplug { id }; });
    } else if (verb == "silent") {
        if (words.size() != 3 || (words[2] != "on" && words[2] != "off")) {
            parsed.error = "usage: silent <id> on|off";
        } else if (!is_valid_amp_id(words[1])) {
            parsed.error = "not an amplifier id: " + words[1];
        } else {
            parsed.command = RigCommand { Silent { words[1], words[2] == "on" } };
        }
    } else if (verb == "state") {
        std::string slotText;
        // "slot=" without a number does not match here and gets the usage text at the end of this
        // branch.
        if (words.size() == 3 && takes_value(words[2], "slot=", slotText)) {
            int slot = -1;
            const auto [end, problem]
                = std::from_chars(slotText.data(), slotText.data() + slotText.size(), slot);
            // The whole text must be a number: "5x" parses as 5 but stops before the x, and "60"
            // is a number but no valid slot.
            if (problem != std::errc {} || end != slotText.data() + slotText.size()
                || !SimPresetBank::isValidSlot(slot)) {
                parsed.error = "slot=" + slotText + " is not a slot from 0 to 59";
                return parsed;
            }
            // id_command insists on exactly two words, so the slot word is left out and travels in
            // the capture instead.
            if (auto state = id_command({ words[0], words[1] }, parsed.error, [slot](const std::string& id) {
                    return State { id, slot };
                }))
                parsed.command = std::move(state);
        } else if (words.size() <= 2) {
            // A bare "state" also comes here, and id_command answers it with the usage text.
            parsed.command = id_command(words, parsed.error, [](const std::string& id) {
                return State { id, std::nullopt };
            });
        } else {
            parsed.error = "usage: state <id> [slot=<n>]";
        }
    } else if (verb == "cloud" || verb == "list") {
        if (words.size() != 1)
            parsed.error = "usage: " + verb;
        else
            parsed.command
                = verb == "cloud" ? RigCommand { RigCommand::Cloud {} } : RigCommand { RigCommand::List {} };
    } else {
        parsed.error = "unknown command " + verb + " (plug, unplug, silent, state, cloud, list)";
    }
    return parsed;
}

} // namespace qoru::sim
