// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/SkeuoLayout.h"

#include "assets/LayoutJson.h"

#include <spdlog/spdlog.h>

namespace qoru::vael::ui {

// Picks item layouts for a module and overlays its fields from JSON. The search runs front to back
// and stops at the first fit, so the list's order decides; a maxCount of -1 fits any count. With
// capacities 4, 6 and -1, a count of 5 takes the second and 7 the third. deserialize leaves
// itemLayouts alone: the layout manager fills them from the same JSON.
std::shared_ptr<ItemLayout> SkeuoLayout::layoutForKnobCount(int count) const
{
    for (const auto& layout : itemLayouts) {
        const int capacity = layout->maxCount();
        if (capacity == -1 || capacity >= count)
            return layout;
    }
    SPDLOG_WARN("no layout for {} items found, returning 1 row", count);
    return std::make_shared<ItemLayout>(1, -1);
}

std::shared_ptr<ItemLayout> SkeuoLayout::widestKnobLayout() const
{
    std::shared_ptr<ItemLayout> widest;
    for (const auto& layout : itemLayouts)
        if (layout->rowMax() > -1 && (!widest || layout->rowMax() > widest->rowMax()))
            widest = layout;
    return widest ? widest : std::make_shared<ItemLayout>(1, -1);
}

void SkeuoLayout::serialize(nlohmann::json&) const
{
}

void SkeuoLayout::deserialize(const nlohmann::json& in)
{
    set_if_exists(background, in, "background");
    set_if_exists(thumbnail, in, "thumbnail");
    set_if_exists(isTalsen, in, "isTalsen");
    set_if_exists(detailAlignment, in, "detailAlignment");
    merge_if_exists(indicator, in, "indicator");
    merge_if_exists(knobs, in, "knobs");
    merge_if_exists(stomp, in, "stomp");
    merge_if_exists(banner, in, "banner");
}

} // namespace qoru::vael::ui
