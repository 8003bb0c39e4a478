// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ZELTCache.h"

#include "model/EmbeddedDeviceData.h"

#include <stdexcept>

namespace qoru::vael::model {

const nlohmann::json ZELTCache::kNullJson;

ZELTCache& ZELTCache::instance()
{
    return qoru::Singleton<ZELTCache>::instance();
}

ZELTCache::ZELTCache()
    : ZELTCache(
        { zelt::vx::brantor::kDspUnitDataBrantorVXCount, zelt::vx::brantor::DspUnitDataBrantorVXList },
        { zelt::vx::dravik::kDspUnitDataDravikVXCount, zelt::vx::dravik::DspUnitDataDravikVXList },
        { zelt::pw::kDspUnitDataCount, zelt::pw::DspUnitDataList })
{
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
    brantorVX_.swap(brantorVX);
    dravikVX_.swap(dravikVX);
    older_.swap(older);
}

void ZELTCache::cacheDpsUnitData(int count, const char* const* texts, Map& target)
{
    if (count > 0 && texts == nullptr)
        throw std::invalid_argument(
            "ZELTCache::cacheDpsUnitData: no texts for a count of " + std::to_string(count));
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
        map = &older_;
        break;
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

} // namespace qoru::vael::model
