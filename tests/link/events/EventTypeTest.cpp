// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/events/Events.h"
#include "link/events/TypeDispatch.h"

#include "CountedEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace {

using namespace qoru::vael::events;
using qoru::vael::events::test_support::CountedEvent;
using qoru::vael::events::test_support::DestructionLog;

// Carries the classes as template arguments only. An empty object of it is passed to functions so
// that they can deduce the pack.
template <typename... T> struct TypeList {
};

using AllEvents = TypeList<CommandEvent, QueryEvent, ModelEvent, ParamEvent, CompoundEvents, SlotIndexEvent,
    TwoSlotIndexEvent, NodeEvent, AuditionPresetEvent, CurrentPresetSetEvent, DisconnectionEvent,
    ExitAuditioningEvent, LoopbackEvent, ModalStatusEvent, QASlotsEvent, UnsupportedEvent, UsbGainEvent,
    IndexButtonEvent, IndexEncoderEvent, RequestValueEvent<bool>, RequestValueEvent<float>,
    RequestValueEvent<std::string>, RequestPresetEvent, RequestCurrentPresetEvent,
    RequestFirmwareVersionEvent, RequestQASlotsEvent, RequestUsbGainEvent, RequestAuditionStatusEvent,
    RequestConnectionStatusEvent, PresetRequestedEvent, CurrentPresetRequestedEvent, PresetEditedStatusEvent,
    QASlotsRequestedEvent, UndoEvent, RedoEvent, RestoreMarkerEvent, CaptureMarkerEvent,
    UserActionCompleteEvent, StartBackup, ParamTypeEvent<float>, ParamTypeEvent<int>,
    ParamTypeEvent<std::string>, ParamTypeEvent<bool>, LoadPresetEvent, SaveCurrentPresetEvent,
    SaveCurrentPresetToEvent, SavePresetAsEvent, RenamePresetAtEvent, ClearPresetEvent,
    CurrentDisplayedPresetEvent, CurrentLoadedPresetBypassEvent, SwapPresetEvent, ShiftPresetEvent,
    ReplaceNodeEvent, DeleteNodeEvent, InsertBeforeNodeEvent, InsertAfterNodeEvent, NodeReplacedEvent,
    NodeInsertedBeforeEvent, NodeInsertedAfterEvent, MoveNodeEvent, AuditionStatusRequestedEvent,
    ConnectionStatusRequestedEvent, UsbGainRequestedEvent, FirmwareVersionRequestedEvent,
    ProductIdentificationRequestedEvent>;

// Asks the class's own function for the id and does not read the static copy, which a later test
// compares with this result.
template <typename T> std::uint32_t idOf()
{
    return T::type_hierarchy_init_id__();
}

// What the tests need of each class, gathered once into tables so that every pair is checked by a
// loop rather than by code instantiated per pair.
struct TypeEntry {
    // The text of typeid names differs between compilers, so it serves only to label failures.
    std::string name;
    std::uint32_t id;
    // Counted from 1: a class of level n has its own field in byte n - 1 of the id.
    unsigned level;
    // A plain function pointer hides the class, so entries of different classes fit in one table
    // and can be called in a loop.
    bool (*isA)(const EventRoot&);
};

// The expansion keeps the order of the list, so index x means the same class here and in
// derivationMatrix.
template <typename... Ts> std::vector<TypeEntry> entriesOf(TypeList<Ts...>)
{
    return { TypeEntry { typeid(Ts).name(), idOf<Ts>(), Ts::level, &isEvent<Ts> }... };
}

// derives[x][y]: class x is class y or derives from it.
template <typename X, typename... Ys> std::vector<bool> basesOf(TypeList<Ys...>)
{
    // std::is_base_of_v is true for a class and itself, so the diagonal of the matrix is true, as
    // isEvent must also answer.
    return { std::is_base_of_v<Ys, X>... };
}

// The list is used twice: Xs supplies one row per class, and the object is handed on so that
// basesOf can deduce the columns.
template <typename... Xs> std::vector<std::vector<bool>> derivationMatrix(TypeList<Xs...> all)
{
    return { basesOf<Xs>(all)... };
}

// The mask test must agree with the C++ class tree for every pair of classes: an object carrying
// X's id is a Y exactly when X is Y or derives from it.
TEST(EventTypeIds, IsATestMatchesTheClassTreeForEveryPair)
{
    const auto types = entriesOf(AllEvents {});
    const auto derives = derivationMatrix(AllEvents {});
    for (std::size_t x = 0; x < types.size(); ++x) {
        // One easily built object stands in for every class. Overwriting its id is enough because
        // isEvent is expected to judge by the id alone, and so no class in the list needs
        // constructor arguments here.
        DisconnectionEvent carrier;
        carrier.typeId = types[x].id;
        for (std::size_t y = 0; y < types.size(); ++y)
            EXPECT_EQ(types[y].isA(carrier), derives[x][y])
                << "object of " << types[x].name << " tested as " << types[y].name;
    }
}

TEST(EventTypeIds, ClassesOfOneLevelNeverShareTheirField)
{
    // Also across parents: a child of QueryEvent never has the byte of a child of CommandEvent.
    std::map<unsigned, std::map<std::uint32_t, std::string>> ownFields;
    for (const auto& type : entriesOf(AllEvents {})) {
        // Shifts the class's own byte to the bottom: at level 2 an id of 0x0503 gives 5, while the
        // 3 belongs to its parent at level 1.
        const std::uint32_t own = (type.id >> (8 * (type.level - 1))) & 0xFFU;
        // With zero here the id would look like one that ends a level higher, and the class could
        // not be told from its parent.
        EXPECT_NE(own, 0U) << type.name;
        // Three levels of eight bits take the low 24 bits of the id. A fourth level would still
        // fit in 32 bits, but this test must then be changed on purpose.
        EXPECT_LE(type.level, 3U) << type.name;
        // Above its own field the id is clear: nothing spills into a deeper level.
        EXPECT_EQ(type.id & ~EventConfig::mask(type.level), 0U) << type.name;
        // emplace inserts nothing when the value is already taken at this level; the iterator then
        // points to the class that had it first, which the message names.
        const auto [it, inserted] = ownFields[type.level].emplace(own, type.name);
        EXPECT_TRUE(inserted) << type.name << " shares its field with " << it->second;
    }
}

TEST(EventTypeIds, ObjectsCarryTheIdOfTheirMostDerivedClass)
{
    // The id must match at each level of the chain from LoadPresetEvent through SlotIndexEvent to
    // CommandEvent, though only the most derived class was named on construction.
    const LoadPresetEvent load(4);
    EXPECT_EQ(load.typeId, idOf<LoadPresetEvent>());
    EXPECT_TRUE(isEvent<LoadPresetEvent>(load));
    EXPECT_TRUE(isEvent<SlotIndexEvent>(load));
    EXPECT_TRUE(isEvent<CommandEvent>(load));
    EXPECT_FALSE(isEvent<SaveCurrentPresetEvent>(load)) << "a sibling of the same parent";
    EXPECT_FALSE(isEvent<QueryEvent>(load));

    // Each instantiation of RequestValueEvent is a class with its own id, so the value type can be
    // told from the id before any cast.
    const FirmwareVersionRequestedEvent version("1.2.3");
    EXPECT_TRUE(isEvent<RequestValueEvent<std::string>>(version));
    EXPECT_FALSE(isEvent<RequestValueEvent<bool>>(version));
    EXPECT_EQ(idOf<LoadPresetEvent>(), LoadPresetEvent::s_type_hierarchy__)
        << "the static copy is made during static initialisation";
}

TEST(EventFlags, OnlyEditedReportsAreDiscardableAndOnlyAuditionsSupersede)
{
    struct Case {
        const char* name;
        // A factory and not a ready event: the vector copies its cases out of the braced list, and
        // an EventPtr cannot be copied.
        std::function<EventPtr()> make;
        bool discardable;
        bool supersedes;
    };
    const std::vector<Case> cases {
        { "PresetEditedStatusEvent", [] { return std::make_unique<PresetEditedStatusEvent>(true); }, true,
            false },
        { "AuditionPresetEvent", [] { return std::make_unique<AuditionPresetEvent>("{}"); }, false, true },
        { "CurrentPresetSetEvent", [] { return std::make_unique<CurrentPresetSetEvent>("{}"); }, false,
            false },
        { "LoadPresetEvent", [] { return std::make_unique<LoadPresetEvent>(1); }, false, false },
        { "ParamTypeEvent<bool>",
            [] { return std::make_unique<ParamTypeEvent<bool>>("amp", "bypass", true, true); }, false,
            false },
        { "CurrentPresetRequestedEvent",
            [] { return std::make_unique<CurrentPresetRequestedEvent>(2, true, "{}"); }, false, false },
        { "CompoundEvents", [] { return std::make_unique<CompoundEvents>(); }, false, false },
    };
    for (const auto& c : cases) {
        // Built without any caller touching the flags, so these are the values the constructors
        // leave. A new event class that sets one of them needs its own row above.
        const auto event = c.make();
        EXPECT_EQ(event->discardable, c.discardable) << c.name;
        EXPECT_EQ(event->supersedesDiscardable, c.supersedes) << c.name;
        EXPECT_FALSE(event->unsolicited) << c.name;
    }
}

TEST(EventFields, MoveNodeNamesNoNodeAndNoUnit)
{
    const MoveNodeEvent move(2, 5);
    EXPECT_EQ(move.nodeId, "");
    EXPECT_EQ(move.talsenId, "");
    EXPECT_EQ(move.fromIndex, 2U);
    EXPECT_EQ(move.toIndex, 5U);

    // All three arguments are strings, so a swapped pair would still compile. Three different
    // values make a mix-up show.
    const NodeReplacedEvent replaced("old", "new", "unit");
    EXPECT_EQ(replaced.nodeId, "old");
    EXPECT_EQ(replaced.newNodeId, "new");
    EXPECT_EQ(replaced.talsenId, "unit");

    const ParamTypeEvent<float> param("drive", "gain", 0.5F);
    EXPECT_FALSE(param.fromAmp) << "editor-side parameter events default to not from the amplifier";
}

TEST(CompoundEvents, KeepsMembersInOrderAndDestroysThemWithItself)
{
    // Declared outside the scope because the events write their tags here as the batch destroys
    // them.
    DestructionLog destroyed;
    {
        CompoundEvents batch;
        for (int tag : { 1, 2, 3 })
            batch.addEvent(std::make_unique<CountedEvent>(tag, destroyed));
        ASSERT_EQ(batch.events.size(), 3U);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(static_cast<CountedEvent&>(*batch.events[i]).tag, i + 1);
        // The null is refused before the list changes, so the size stays 3 and users of the batch
        // may dereference every member.
        EXPECT_THROW(batch.addEvent(nullptr), std::invalid_argument);
        EXPECT_EQ(batch.events.size(), 3U);
        EXPECT_EQ(destroyed.size(), 0U);
    }
    // Only the number is checked here. The order in which the members are destroyed is left open.
    EXPECT_EQ(destroyed.size(), 3U);
}

TEST(EventDispatch, FirstMatchingHandlerWinsAndMayTakeTheEvent)
{
    std::string seen;
    // Takes the pointer by reference, so the caller can see afterwards whether a handler took the
    // event.
    auto dispatchOne = [&](EventPtr& event) {
        // Handlers are tried in the order written, and the parameter type of each decides what it
        // matches. SaveCurrentPresetEvent is also a SlotIndexEvent, so its handler has to stand
        // before the slot handler to be reached.
        return ni::dispatch<bool>(
            event,
            [&](const SaveCurrentPresetEvent&) {
                seen = "save";
                return true;
            },
            [&](std::unique_ptr<SlotIndexEvent> slotEvent) {
                seen = "slot " + std::to_string(slotEvent->slot.index);
                return true;
            },
            [&](const LoadPresetEvent&) {
                seen = "never: the slot handler comes first";
                return true;
            },
            [&](EventRoot&) {
                // Matches every event, so it must come last; placed earlier, it would hide the
                // handlers after it.
                seen = "root";
                return false;
            });
    };

    // The event passes the save handler as a sibling class and stops at the slot handler, since
    // LoadPresetEvent derives from SlotIndexEvent.
    EventPtr load = std::make_unique<LoadPresetEvent>(7);
    EXPECT_TRUE(dispatchOne(load));
    EXPECT_EQ(seen, "slot 7");
    EXPECT_FALSE(load) << "the owning handler took the event";

    EventPtr save = std::make_unique<SaveCurrentPresetEvent>(1);
    EXPECT_TRUE(dispatchOne(save));
    EXPECT_EQ(seen, "save");
    EXPECT_TRUE(save) << "a reference handler leaves the event with the caller";

    EventPtr undo = std::make_unique<UndoEvent>();
    EXPECT_FALSE(dispatchOne(undo));
    EXPECT_EQ(seen, "root");

    EventPtr none = std::make_unique<UndoEvent>();
    // The only handler would return true, so false shows that it did not run and that an unmatched
    // event gives the result type's default value.
    EXPECT_FALSE(ni::dispatch<bool>(none, [](const QueryEvent&) { return true; }));
    EXPECT_TRUE(none) << "an unmatched event stays with the caller";
}

} // namespace
