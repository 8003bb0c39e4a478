// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The device data compiled into the editor: DSP-unit definitions, product profiles, the empty
// presets and the factory presets. Each entry is one zero-terminated JSON text. The texts are
// generated at build time from data/ by tools/embed_data, which refuses data that breaks the
// counts and rules below, so readers may rely on them. All texts are immutable and may be read
// from any thread; no initialisation is needed before use.

namespace qoru::zelt::vx::brantor {
/// Definitions of the Brantor VX units (family 2), one document per unit.
inline constexpr int kDspUnitDataBrantorVXCount = 54;
extern const char* const DspUnitDataBrantorVXList[kDspUnitDataBrantorVXCount];
} // namespace qoru::zelt::vx::brantor

namespace qoru::zelt::vx::dravik {
/// Definitions of the Dravik VX units (family 3).
inline constexpr int kDspUnitDataDravikVXCount = 47;
extern const char* const DspUnitDataDravikVXList[kDspUnitDataDravikVXCount];
} // namespace qoru::zelt::vx::dravik

namespace qoru::zelt::pw {
/// Definitions of the older PW series (families 0 and 1 share them).
inline constexpr int kDspUnitDataCount = 157;
extern const char* const DspUnitDataList[kDspUnitDataCount];
} // namespace qoru::zelt::pw

namespace qoru::pp::vx {
/// Product profiles: the units each slot of a preset may hold, in menu order.
extern const char* const PP_BrantorVX;
extern const char* const PP_DravikVX;
} // namespace qoru::pp::vx

namespace qoru::presets::vx::brantor {
/// What an empty slot of a Brantor VX amplifier holds.
extern const char* const EmptyPreset;
inline constexpr int kPresetDataBrantorVXCount = 100;
/// Factory presets; each text is sent to the amplifier exactly as it stands here.
extern const char* const PresetDataBrantorVXList[kPresetDataBrantorVXCount];
} // namespace qoru::presets::vx::brantor

namespace qoru::presets::vx::dravik {
extern const char* const EmptyPreset;
inline constexpr int kPresetDataDravikVXCount = 86;
extern const char* const PresetDataDravikVXList[kPresetDataDravikVXCount];
} // namespace qoru::presets::vx::dravik
