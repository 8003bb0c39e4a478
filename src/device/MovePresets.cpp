// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/MovePresets.h"

#include "link/events/ShiftPresetEvent.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace qoru::vael::interface {

namespace {

template <typename T> void append_by_move(std::vector<T>& to, std::vector<T>& from)
{
    // Moves the elements because each entry is an owned event; the clear below then drops the
    // moved-from entries.
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    from.clear();
}

// A destination of none stays none while the passes advance or lower it.
AmpIndex stepped(const AmpIndex& slot, std::int64_t step)
{
    return slot.isSlot() ? AmpIndex(slot.index + step) : slot;
}

events::EventPtr shift(const AmpIndex& from, const AmpIndex& to)
{
    return events::EventPtr(new events::ShiftPresetEvent(from, to));
}

} // namespace

std::vector<events::EventPtr> MovePresets::movePresets(
    const std::vector<AmpIndex>& selection, AmpIndex target)
{
    std::vector<AmpIndex> atOrAfter;
    std::vector<AmpIndex> before;
    // After the split no shift of one pass crosses the target, so neither pass disturbs slots the
    // other still has to move. With slots 1, 5 and 7 and target 4, the plan is 5 to 4, 7 to 5,
    // then 1 to 4, which lands at 3: the block is 3, 4, 5.
    split(selection, target, atOrAfter, before);

    auto upper = moveToUpperTarget(atOrAfter, target);
    auto lower = moveToLowerTarget(before, target);
    std::vector<events::EventPtr> plan;
    append_by_move(plan, upper);
    append_by_move(plan, lower);
    return plan;
}

void MovePresets::split(std::vector<AmpIndex> selection, const AmpIndex& target,
    std::vector<AmpIndex>& atOrAfter, std::vector<AmpIndex>& before) const
{
    // Both passes rely on this order to keep the sources still to be moved in place.
    std::sort(selection.begin(), selection.end());
    for (const auto& slot : selection) {
        if (target == slot || target < slot)
            atOrAfter.push_back(slot);
        else
            before.push_back(slot);
    }
}

std::vector<events::EventPtr> MovePresets::moveToUpperTarget(
    const std::vector<AmpIndex>& atOrAfter, const AmpIndex& target)
{
    std::vector<events::EventPtr> events;
    AmpIndex destination = target;
    // Ascending order matters: a shift up the list only displaces slots below its source, so
    // later, higher sources keep their numbers.
    for (const auto& slot : atOrAfter) {
        if (slot != destination)
            events.push_back(shift(slot, destination));
        // Advances even when the shift was skipped, since a preset already in place still occupies
        // its slot of the block.
        destination = stepped(destination, 1);
    }
    return events;
}

std::vector<events::EventPtr> MovePresets::moveToLowerTarget(
    std::vector<AmpIndex>& before, const AmpIndex& target)
{
    // Highest first, because taking out a slot renumbers only those above it. With slots 1 and 2
    // and target 4, 2 goes to 4 and lands at 3, then 1 goes to 3 and lands at 2.
    std::reverse(before.begin(), before.end());
    std::vector<events::EventPtr> events;
    AmpIndex destination = target;
    for (const auto& slot : before) {
        const AmpIndex to = destination;
        destination = stepped(destination, -1);
        // Shifting down to `to` lands the preset at `to` - 1; when that is where it stands, skip it.
        if (slot != destination)
            events.push_back(shift(slot, to));
    }
    return events;
}

} // namespace qoru::vael::interface
