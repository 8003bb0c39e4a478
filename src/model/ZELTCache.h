// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Singleton.h"
#include "device_types/Device.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <string>
#include <unordered_map>

namespace qoru::vael::model {

/// The unit that stands for an empty slot of a chain; it is in every family's list.
inline constexpr const char* kZELTPassthruTalsenID = "ZELT_Passthru";

/// The parsed DSP-unit definitions of every family, keyed by unit id ("TalsenId").
///
/// The process-wide instance parses the embedded VX lists once, on first use (during start-up, before
/// other threads exist), and is never destroyed. The older series' list, which VX units consult only
/// for the units they share with it, is parsed one definition at a time, when a lookup first needs
/// it: the instance only notes which text holds which unit id. The VX maps are only read afterwards;
/// the older map grows under a lock of its own, so `zelt` may be called from any thread at the same
/// time. `cacheDspUnitData` rewrites the maps (all three parsed at once) and must not run while
/// lookups do.
class ZELTCache {
public:
    using Map = std::unordered_map<std::string, nlohmann::json>;

    /// A list of definition texts, read by count (no end marker).
    struct TextList {
        int count = 0;
        const char* const* texts = nullptr;
    };

    /// The cache of the embedded definitions.
    static ZELTCache& instance();

    /// A cache over the given lists, parsed at once (the instance uses the embedded lists).
    /// Throws the JSON library's parse error for a text that is not one JSON document and its
    /// out_of_range/type_error for a text without a string "TalsenId"; no cache is made then.
    ZELTCache(TextList brantorVX, TextList dravikVX, TextList olderSeries);
    virtual ~ZELTCache() = default;

    ZELTCache(const ZELTCache&) = delete;
    ZELTCache& operator=(const ZELTCache&) = delete;

    /// The definition of `id` for `family` (0 and 1 share the older series' list, 2 Brantor VX,
    /// 3 Dravik VX), or `kNullJson` for any other family or an id the list lacks. Never inserts an
    /// id the lists lack (it may parse an older definition not read yet, see above; one that does
    /// not parse is logged and reads as missing). The reference stays valid until
    /// `cacheDspUnitData` runs.
    const nlohmann::json& zelt(const std::string& id, interface::Device family) const;

    /// Parses the three lists again. On failure the maps keep what they held and the error propagates.
    void cacheDspUnitData();

    /// Parses `count` texts in order and stores each under its "TalsenId" in `target`; a later
    /// text with the same id replaces the earlier one. On failure `target` is left as it was; a
    /// missing text (a null pointer within the count) throws std::invalid_argument.
    static void cacheDpsUnitData(int count, const char* const* texts, Map& target);

    /// What a failed lookup returns: a null document.
    static const nlohmann::json kNullJson;

    /// The top-level "TalsenId" of a definition text, read without parsing the rest; empty when the
    /// text has none before its first error (or it is not a string).
    static std::string talsenIdOf(const char* text);

private:
    friend class qoru::Singleton<ZELTCache>;
    ZELTCache();

    const nlohmann::json& olderDefinition(const std::string& id) const;

    TextList brantorVXTexts_;
    TextList dravikVXTexts_;
    TextList olderTexts_;
    Map brantorVX_;
    Map dravikVX_;
    // The older series: parsed definitions, and the texts not parsed yet by unit id (empty unless
    // the instance reads them on demand). Both guarded by olderMutex_.
    mutable Map older_;
    mutable std::unordered_map<std::string, const char*> olderUnread_;
    mutable std::mutex olderMutex_;
};

} // namespace qoru::vael::model
