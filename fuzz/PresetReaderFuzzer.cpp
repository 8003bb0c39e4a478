// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary text to the preset reader, as the amplifier, a backup file or the clipboard may
// hand it over. Input layout: one byte whose low bit picks the family (Brantor VX or Dravik VX),
// then the document text. A read must either fail with an exception and leave the preset it was
// read into as it was, or succeed with a preset that writes, reads back and writes the same bytes.
#include "FuzzSupport.h"
#include "PresetRoundTrip.h"
#include "model/SignalChainModel.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace {

using qoru::vael::interface::Device;
using qoru::vael::model::SignalChainModel;

[[noreturn]] void fault(const char* what)
{
    qoru::fuzz::fault("preset reader", what);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qoru::fuzz::silence_logging();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const Device family = (data[0] & 1) != 0 ? Device::BrantorVX : Device::DravikVX;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text, nullptr, true, false);
    } catch (const nlohmann::json::exception&) {
        return 0;
    }

    static const std::string untouched = SignalChainModel().serializeToString();
    SignalChainModel preset;
    try {
        preset.deserialize(document, family);
    } catch (const std::exception&) {
        if (preset.serializeToString() != untouched) {
            fault("a failed read changed the preset");
        }
        return 0;
    }

    // The parsed text was valid UTF-8, so writing cannot fail.
    qoru::fuzz::expect_round_trip(preset, family, "preset reader", "the preset read");
    (void)preset.isEmpty();
    (void)preset.copy().isEqual(preset, true);
    return 0;
}
