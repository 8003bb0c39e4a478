// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Clipboard.h"
#include "app/PresetBank.h"
#include "device_types/AmpIndex.h"
#include "toolkit/property/Bindings.h"
#include "toolkit/property/Property.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <string>

namespace qoru::vael::interface {
class VaelDeviceConnectionManager;
}
namespace qoru::vael::model {
class SignalChainModel;
}

namespace qoru::vael::ui {

class DeviceListViewModel;
class DeviceState;
class PresetsViewModel;
class SignalChain;

// What became of a paste.
struct PresetPasteResult {
    enum class Outcome {
        // Every item was sent.
        Pasted,
        // The first `written` items were sent; the other `leftOut` would have gone past the last
        // slot.
        Truncated,
        // Nothing was sent: canPaste is false or no amplifier is open.
        Unavailable,
        // Nothing was sent: the start is no slot of the amplifier (-1 while no slot is shown).
        NoSlot,
    };

    Outcome outcome = Outcome::Unavailable;
    std::size_t written = 0;
    std::size_t leftOut = 0;
};

// Copies presets of either bank as preset documents (compact JSON) and pastes them into
// consecutive slots of the connected amplifier, from a start slot on.
//
// Copying the amplifier's slot that the editor shows copies the preset shown, unsaved edits
// included, but only while it really is that slot: not while a factory preset is staged or
// auditioned. A paste writes only into slots that exist: items that would go past the last slot
// are left out, a start outside the slots writes nothing, and the result says so. Content stays
// after a paste and is replaced by the next copy.
//
// Analytics: "Presets Copied" {"number_of_presets", "from": "my_amp_presets" | "factory_presets"},
// "Presets Pasted" {"number_of_presets"} for a paste that reached the amplifier.
//
// Message thread only. Everything handed to the constructor must outlive the clipboard.
class PresetClipboard : public Clipboard<std::string, interface::AmpIndex, PresetPasteResult> {
public:
    PresetClipboard(interface::VaelDeviceConnectionManager& manager, DeviceState& deviceState,
        DeviceListViewModel& devices, PresetsViewModel& presets, SignalChain& signalChain);
    ~PresetClipboard() override;

    // Connected, the amplifier bank active, and content: enables Paste Preset.
    Property<bool> canPaste;

    // Copies the rows of the active bank; nothing for no rows.
    void copySelection(const juce::SparseSet<int>& rows);
    // Copies the rows of `bank`. Nothing changes (logged) when a row is not in the bank's list
    // or a preset cannot be written as a document.
    void presetCopy(const juce::SparseSet<int>& rows, PresetBank bank);
    // Writes the items into the slots from `start` on; see the class comment.
    PresetPasteResult paste(const interface::AmpIndex& start) override;

private:
    // The document of row `row` of `bank`'s presets.
    std::string documentOf(const model::SignalChainModel& stored, int row, PresetBank bank) const;

    interface::VaelDeviceConnectionManager& manager_;
    DeviceListViewModel& devices_;
    PresetsViewModel& presets_;
    SignalChain& signalChain_;
    Bindings bindings_;
};

} // namespace qoru::vael::ui
