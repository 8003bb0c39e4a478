// SPDX-License-Identifier: GPL-3.0-or-later
#include "AmpAgreement.h"

#include "amp/SimPresetBank.h"
#include "app/PresetBank.h"
#include "device_types/PresetNameVX.h"
#include "model/PresetListModel.h"

#include <exception>
#include <sstream>
#include <unordered_map>

namespace qoru::vael::ui::testing {

namespace {

// Compares what the app's models show with what a simulated amplifier stores and returns the
// differences as readable lines. disagreements walks the preset slots first and then the loaded
// chain; the amplifier's side comes from its documents through summaryOf, the window's side from
// the models. Both are brought to the same text form before they are compared: names by displayed,
// bypassed nodes by this function, which follows the set's sorted order, so equal sets give equal
// text. The parsed summaries are the only state kept between calls.
std::string listed(const std::set<std::string>& nodes)
{
    std::string text = "{";
    // The brace alone makes the size 1, so no blank precedes the first node: amp and stomp give
    // "{amp stomp}", an empty set gives "{}".
    for (const auto& node : nodes)
        text += (text.size() > 1 ? " " : "") + node;
    return text + "}";
}

} // namespace

std::string displayed(const std::string& ampName)
{
    return interface::PresetNameVX::fromAmpName(ampName, true)->displayName();
}

std::set<std::string> bypassed(const std::map<std::string, bool>& states)
{
    std::set<std::string> nodes;
    // True means bypassed here, not running: amp false and stomp true give a set with just stomp.
    for (const auto& [node, on] : states)
        if (on)
            nodes.insert(node);
    return nodes;
}

std::set<std::string> bypassed(const model::SignalChainModel& preset)
{
    return bypassed(model::bypassStatesOf(preset));
}

StoredSummary summaryOf(const std::string& document)
{
    // The key is the document's whole text, so an edited preset gets an entry of its own and never
    // an older summary.
    static std::unordered_map<std::string, StoredSummary> read;
    // A long run sees many documents once each: what it keeps stays bounded.
    if (read.size() > 4096)
        read.clear();
    const auto found = read.find(document);
    if (found != read.end())
        return found->second;
    return read
        .emplace(document,
            StoredSummary { sim::SimPresetBank::nameOf(document),
                bypassed(sim::SimPresetBank::bypassStatesOf(document)) })
        .first->second;
}

std::vector<std::string> disagreements(App& app, const sim::NormalModeAmp& amp)
{
    std::vector<std::string> found;
    const auto differ = [&found](const std::string& what, const std::string& shown, const std::string& held) {
        if (shown != held)
            found.push_back(what + ": the window shows " + shown + ", the amplifier holds " + held);
    };

    const auto& rows = app.devices().presetsForBank(PresetBank::Amp).items();
    // The loop below indexes the rows by slot, so a list of another length ends the comparison
    // here with this one line.
    if (rows.size() != static_cast<std::size_t>(sim::SimPresetBank::slotCount)) {
        found.push_back("the list has " + std::to_string(rows.size()) + " rows");
        return found;
    }
    for (int slot = 0; slot < sim::SimPresetBank::slotCount; ++slot) {
        const auto stored = summaryOf(amp.presetDocument(slot));
        const std::string label = "slot " + std::to_string(slot + 1);
        differ(label + " name", rows[static_cast<std::size_t>(slot)]->name, displayed(stored.name));
        // Caught per slot: a preset whose states cannot be read becomes one line, and the slots
        // after it are still compared.
        try {
            differ(label + " bypassed", listed(bypassed(app.presets().storedBypassStates(slot))),
                listed(stored.bypassed));
        } catch (const std::exception& e) {
            found.push_back(label + ": " + e.what());
        }
    }

    const auto& chain = app.signalChain();
    const auto working = summaryOf(amp.currentDocument());
    // Both numbers count from 0, unlike the labels above: a 2 here is the preset called "slot 3"
    // there.
    differ("loaded slot", std::to_string(chain.ampIndex.value().index), std::to_string(amp.currentSlot()));
    const auto& name = chain.presetName.value();
    differ("preset name", name ? name->displayName() : "(none)", displayed(working.name));
    differ("edited", chain.isDirty.value() ? "edited" : "clean", amp.isDirty() ? "edited" : "clean");
    differ("audition", chain.isAuditioning.value() ? "auditioning" : "not auditioning",
        amp.isAuditioning() ? "auditioning" : "not auditioning");
    // This name comes from the chain's own model, not from the presetName compared above, so the
    // two can fail separately.
    differ("name of the chain shown", displayed(chain.active.value().model.presetInfo().ampName()),
        displayed(working.name));
    differ("bypassed in the chain shown", listed(bypassed(chain.active.value().model)),
        listed(working.bypassed));
    return found;
}

} // namespace qoru::vael::ui::testing
