// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ZELTCache.h"

#include "model/EmbeddedDeviceData.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

namespace qoru::vael::model {

// Holds unit definitions as parsed JSON, one map per list, and answers lookups by id and family.
// The VX lists are parsed in full during construction and then read without a lock. For the older
// list the instance keeps only id and text; olderDefinition parses a text when its id is first
// asked for and moves it from olderUnread_ to older_ under olderMutex_. talsenIdOf finds those ids
// with an event reader that stops once it has one.
const nlohmann::json ZELTCache::kNullJson;

ZELTCache& ZELTCache::instance()
{
    return qoru::Singleton<ZELTCache>::instance();
}

// No lock is taken, as no other thread can reach the object before its constructor ends.
// olderUnread_ keeps bare pointers into the older list, so those texts must outlive the cache.
ZELTCache::ZELTCache()
    : brantorVXTexts_ { zelt::vx::brantor::kDspUnitDataBrantorVXCount,
        zelt::vx::brantor::DspUnitDataBrantorVXList }
    , dravikVXTexts_ { zelt::vx::dravik::kDspUnitDataDravikVXCount,
        zelt::vx::dravik::DspUnitDataDravikVXList }
    , olderTexts_ { zelt::pw::kDspUnitDataCount, zelt::pw::DspUnitDataList }
{
    cacheDpsUnitData(brantorVXTexts_.count, brantorVXTexts_.texts, brantorVX_);
    cacheDpsUnitData(dravikVXTexts_.count, dravikVXTexts_.texts, dravikVX_);
    // The older series only by id; a later text with the same id replaces the earlier one, as when
    // parsing. A text whose id cannot be read so is parsed now, which reports what is wrong with it.
    for (int i = 0; i < olderTexts_.count; ++i) {
        std::string id = talsenIdOf(olderTexts_.texts[i]);
        if (id.empty()) {
            cacheDpsUnitData(1, olderTexts_.texts + i, older_);
            continue;
        }
        // olderDefinition looks in older_ first, so a definition with this id parsed earlier in
        // the loop would hide this later text.
        older_.erase(id);
        olderUnread_.insert_or_assign(std::move(id), olderTexts_.texts[i]);
    }
}

ZELTCache::ZELTCache(TextList brantorVX, TextList dravikVX, TextList olderSeries)
    : brantorVXTexts_(brantorVX)
    , dravikVXTexts_(dravikVX)
    , olderTexts_(olderSeries)
{
    cacheDspUnitData();
}

void ZELTCache::cacheDspUnitData()
{
    // Parse everything before replacing anything, so a failure leaves the cache as it was.
    Map brantorVX, dravikVX, older;
    cacheDpsUnitData(brantorVXTexts_.count, brantorVXTexts_.texts, brantorVX);
    cacheDpsUnitData(dravikVXTexts_.count, dravikVXTexts_.texts, dravikVX);
    cacheDpsUnitData(olderTexts_.count, olderTexts_.texts, older);
    // The old definitions move into the locals and are destroyed on return, which ends the life of
    // references that zelt handed out earlier.
    brantorVX_.swap(brantorVX);
    dravikVX_.swap(dravikVX);
    std::lock_guard lock(olderMutex_);
    older_.swap(older);
    olderUnread_.clear();
}

void ZELTCache::cacheDpsUnitData(int count, const char* const* texts, Map& target)
{
    if (count > 0 && texts == nullptr)
        throw std::invalid_argument(
            "ZELTCache::cacheDpsUnitData: no texts for a count of " + std::to_string(count));
    // Work goes into a copy: if text 5 fails, texts 0 to 4 do not reach the target either.
    Map parsed = target;
    for (int i = 0; i < count; ++i) {
        if (texts[i] == nullptr)
            throw std::invalid_argument(
                "ZELTCache::cacheDpsUnitData: text " + std::to_string(i) + " is missing");
        // Strict: no comments, no callback; exceptions on any error.
        nlohmann::json doc = nlohmann::json::parse(texts[i], nullptr, true, false);
        std::string id = doc.at("TalsenId").get<std::string>();
        parsed.insert_or_assign(std::move(id), std::move(doc));
    }
    target.swap(parsed);
}

const nlohmann::json& ZELTCache::zelt(const std::string& id, interface::Device family) const
{
    const Map* map = nullptr;
    switch (family) {
    case interface::Device::BrantorPW:
    case interface::Device::Dravik:
        return olderDefinition(id);
    case interface::Device::BrantorVX:
        map = &brantorVX_;
        break;
    case interface::Device::DravikVX:
        map = &dravikVX_;
        break;
    default:
        return kNullJson;
    }
    const auto it = map->find(id);
    return it == map->end() ? kNullJson : it->second;
}

const nlohmann::json& ZELTCache::olderDefinition(const std::string& id) const
{
    // Held through the parse, so of two threads asking for the same unread id the second waits and
    // finds it in older_. The returned reference outlives the lock because unordered_map does not
    // move its elements when it grows.
    std::lock_guard lock(olderMutex_);
    if (const auto parsed = older_.find(id); parsed != older_.end())
        return parsed->second;
    const auto unread = olderUnread_.find(id);
    if (unread == olderUnread_.end())
        return kNullJson;
    const char* text = unread->second;
    // Taken off the list before parsing, so a text that fails is logged once and later lookups of
    // its id just miss.
    olderUnread_.erase(unread);
    try {
        auto doc = nlohmann::json::parse(text, nullptr, true, false);
        // The two readings differ when the key occurs twice: for {"TalsenId":"A","TalsenId":"B"}
        // talsenIdOf stops at A, while the full parse keeps B.
        if (doc.at("TalsenId").get<std::string>() != id)
            throw std::runtime_error("its TalsenId reads differently in full");
        return older_.insert_or_assign(id, std::move(doc)).first->second;
    } catch (const std::exception& e) {
        SPDLOG_ERROR("ZELTCache: the older-series definition of {} does not read: {}", id, e.what());
        return kNullJson;
    }
}

namespace {

// Reads the top-level "TalsenId" string and stops there.
class TalsenIdReader : public nlohmann::json_sax<nlohmann::json> {
public:
    std::string id;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t& text) override
    {
        // Only a key of the outermost object counts: in {"x":{"TalsenId":"A"},"TalsenId":"B"} A
        // arrives at depth 2 and is passed over, then B at depth 1 is taken.
        if (depth_ == 1 && idNext_) {
            id = text;
            return false; // found: stop reading
        }
        return value();
    }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override
    {
        idNext_ = false;
        ++depth_;
        return true;
    }
    bool key(string_t& name) override
    {
        idNext_ = depth_ == 1 && name == "TalsenId";
        return true;
    }
    bool end_object() override
    {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override
    {
        // An array value in place of the id reads as no id; the depth counts containers of both kinds.
        if (idNext_)
            return false;
        ++depth_;
        return true;
    }
    bool end_array() override
    {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        // Ends the reading without throwing; the id stays empty when the error comes before it.
        return false;
    }

private:
    bool value()
    {
        // Any other value in place of the id: the id is not a string.
        return !(depth_ == 1 && idNext_);
    }

    int depth_ = 0;
    bool idNext_ = false;
};

} // namespace

std::string ZELTCache::talsenIdOf(const char* text)
{
    if (text == nullptr)
        return {};
    TalsenIdReader reader;
    // The result is ignored because it is false both for an id found and for an error; only
    // reader.id tells them apart.
    nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true, false);
    return reader.id;
}

} // namespace qoru::vael::model
