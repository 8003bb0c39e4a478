// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/RestoreVX.h"

#include "base/Compress.h"
#include "device/VaelDeviceBase.h"
#include "device_types/Conversions.h"
#include "device_types/NewPreset.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace qoru::vael::backup {

namespace {

// The member `key`, which must be of `type` (an array may also be null).
const nlohmann::json& member(const nlohmann::json& document, const char* key, nlohmann::json::value_t type)
{
    const auto& value = document.at(key);
    if (value.type() != type && !(type == nlohmann::json::value_t::array && value.is_null())) {
        const char* expected = type == nlohmann::json::value_t::object ? "an object" : "an array";
        throw std::runtime_error(
            std::string("The backup's \"") + key + "\" is " + value.type_name() + ", not " + expected + ".");
    }
    return value;
}

} // namespace

RestoreVX::RestoreVX(std::string path)
    : Restore(std::move(path))
{
}

RestoreVX::Contents RestoreVX::read(
    std::istream& compressed, interface::Device family, int totalSlots, int qaSlotsCount)
{
    std::stringstream text;
    qoru::decompress(compressed, text);
    // Text after the document is not examined.
    nlohmann::json document;
    text >> document;
    if (!document.is_object())
        throw std::runtime_error("The backup is not a JSON object.");

    const auto fileFamily = document.at("family").get<std::string>();
    if (interface::conversions::family_from_string(fileFamily) != family)
        throw std::runtime_error("Product Family does not match. Cannot restore this backup.");

    Contents contents;
    const auto& presets = member(document, "presets", nlohmann::json::value_t::array);
    if (presets.is_array()) {
        contents.presets.reserve(presets.size());
        for (const auto& element : presets)
            contents.presets.emplace_back(element, family);
    }
    if (contents.presets.size() != static_cast<std::size_t>(totalSlots)) {
        throw std::runtime_error("Did not retrieve correct number of presets. Found "
            + std::to_string(contents.presets.size()) + ", require " + std::to_string(totalSlots) + "!");
    }

    const auto& settings = member(document, "settings", nlohmann::json::value_t::object);
    member(settings, "qa_slots", nlohmann::json::value_t::array);
    contents.settings.deserialize(settings);

    const auto fileSlots = contents.settings.qaSlots();
    for (std::size_t k = 0; k < fileSlots.size(); ++k) {
        const auto slot = fileSlots[k].index;
        if (slot < -1 || slot >= totalSlots) {
            throw std::runtime_error("Quick-access entry " + std::to_string(k + 1)
                + " of the backup names slot " + std::to_string(slot + 1) + ", outside 1 to "
                + std::to_string(totalSlots) + ".");
        }
    }
    for (int k = 0; k < qaSlotsCount; ++k) {
        const auto position = static_cast<std::size_t>(k);
        contents.qaSlots.push_back(
            position < fileSlots.size() ? fileSlots[position] : interface::AmpIndex(k));
    }
    return contents;
}

void RestoreVX::execute(interface::VaelDeviceBase* device)
{
    if (!device)
        throw std::invalid_argument("RestoreVX::execute needs a device");

    Contents contents;
    {
        std::ifstream file(path(), std::ios::binary);
        if (!file)
            throw std::runtime_error("RestoreVX could not open \"" + path() + "\" for reading!");
        contents = read(file, device->deviceFamily(), device->totalSlots(), device->qaSlotsCount());
    }

    // Every text is made before the first write, so a preset that cannot be written out stops the
    // restore with nothing sent.
    std::vector<interface::NewPreset> writes;
    writes.reserve(contents.presets.size());
    for (std::size_t slot = 0; slot < contents.presets.size(); ++slot) {
        writes.push_back(interface::NewPreset { interface::AmpIndex(static_cast<std::int64_t>(slot)),
            contents.presets[slot].serializeToString() });
    }
    // The loaded slot is loaded as it is written (the other slots are not): a restore cut short
    // after that write (the cable pulled, say) must not leave the amplifier playing, as clean, the
    // preset the slot held before.
    for (const auto& write : writes)
        device->saveNew(write);
    device->qaSlots(contents.qaSlots);
    // The reload is none of the backup's writes: a refusal of it (no slot is current, say) leaves the
    // restored presets as they are, so it goes without the caller's origin.
    const interface::VaelDeviceBase::CommandOrigin reload(0);
    device->loadPreset(device->currentAmpIndex());
}

} // namespace qoru::vael::backup
