// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ParameterModelFactory.h"
#include "model/ParameterModelContinuous.h"
#include "model/ParameterModelDiscrete.h"
#include "model/ParameterModelListBool.h"

#include "ParameterEntries.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using namespace qoru::vael::model;

using qoru::vael::model::testing::uiParameter;

// Tests the factory that turns a unit's JSON definition into a list of parameter objects.
// definition() wraps a "ui" part and the default values in the two keys that the factory requires,
// uiParameter() fills in the strings an entry needs, and ids() reduces a list to its control ids
// so that order can be checked. The tests go from creation and defaults, through definitions that
// must fail, to copying a list and to merging in another series' definition, which changes the
// list in place.
json definition(json ui, json defaults = json::object())
{
    return { { "defaultDspUnitParameters", defaults }, { "ui", ui } };
}

std::vector<std::string> ids(const ParameterModelFactory::Parameters& list)
{
    std::vector<std::string> result;
    for (const auto& p : list) {
        result.push_back(p->controlId());
    }
    return result;
}

TEST(ParameterModelFactory, ReservedParametersComeFirst)
{
    // The two flags add parameters that have no entry under "uiParameters". They come before the
    // entries, bypass first, and the entries keep their own order.
    const json unit = definition({ { "hasBypass", true }, { "hasTap", true },
        { "uiParameters",
            { uiParameter("continuous", "gain", { { "min", 0 }, { "max", 1 } }),
                uiParameter("list", "mode", { { "listItems", { "a", "b" } } }) } } });
    const auto list = ParameterModelFactory().create(unit);
    ASSERT_EQ(ids(list), (std::vector<std::string> { "bypass", "tapTimeBPM", "gain", "mode" }));

    // A cast to a reference throws std::bad_cast when the object has another class, so the cast
    // itself checks the type.
    const auto& bypass = dynamic_cast<const ParameterModelListBool&>(*list[0]);
    EXPECT_EQ(bypass.controlType(), "listBool");
    // The names describe the effect, not the bypass: "ON" means that the effect is running, so the
    // bypass reads as false.
    EXPECT_EQ(bypass.values(), (std::vector<std::string> { "ON", "OFF" }));
    EXPECT_EQ(bypass.value(), "ON");
    EXPECT_FALSE(bypass.valueBool()); // not bypassed
    EXPECT_EQ(bypass.displayName(), "???");

    const auto& tap = dynamic_cast<const ParameterModelContinuous&>(*list[1]);
    EXPECT_EQ(tap.controlType(), "continuous");
    EXPECT_EQ(tap.value(), 120.0f);
    EXPECT_EQ(tap.minValue(), 30.0f);
    EXPECT_EQ(tap.maxValue(), 2000.0f);
    EXPECT_EQ(tap.numSteps(), 1001);
    EXPECT_EQ(tap.valueString(), "120.0");
    EXPECT_FALSE(tap.hasRemap());

    // Positions 0 and 1, bypass and tap, are reserved and hidden; gain and mode are visible and
    // not reserved.
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->visible(), i >= 2) << i;
        EXPECT_EQ(list[i]->reserved(), i < 2) << i;
    }
}

TEST(ParameterModelFactory, NoReservedParametersUnlessAskedFor)
{
    const json entries = { uiParameter("continuous", "gain", { { "min", 0 }, { "max", 1 } }) };
    // A missing flag and a false one mean the same.
    for (const json& ui : { json { { "uiParameters", entries } },
             json { { "hasBypass", false }, { "hasTap", false }, { "uiParameters", entries } } }) {
        EXPECT_EQ(ids(ParameterModelFactory().create(definition(ui))), (std::vector<std::string> { "gain" }));
    }
    // The number 1 is not taken as true: the flag must be a JSON boolean.
    EXPECT_THROW(
        ParameterModelFactory().create(definition({ { "hasBypass", 1 }, { "uiParameters", entries } })),
        json::type_error);
}

TEST(ParameterModelFactory, DefaultsAreAppliedWithTheParametersOwnType)
{
    const json ui = { { "uiParameters",
        { uiParameter("continuous", "gain", { { "min", 0 }, { "max", 1 } }),
            uiParameter("continuous", "clamped", { { "min", 0 }, { "max", 1 } }),
            uiParameter("continuous", "floor", { { "min", 20 }, { "max", 100 } }),
            uiParameter("discrete", "steps", { { "min", -12 }, { "max", 12 }, { "inc", 1 } }),
            uiParameter("list", "cab", { { "listItems", { "none", "4x12" } } }),
            uiParameter("list", "noDefault", { { "listItems", { "x", "y" } } }),
            uiParameter("listBool", "bright") } } };
    // Covers a plain value, one above its range (1.5 becomes 1), a list item given by name, and a
    // key that matches no parameter and is ignored. "floor" and "noDefault" are left out on
    // purpose to show what happens without a default.
    const json defaults = { { "gain", 0.565918 }, { "clamped", 1.5 }, { "steps", 7 }, { "cab", "4x12" },
        { "bright", true }, { "unknown", 3 } };
    const auto list = ParameterModelFactory().create(definition(ui, defaults));
    ASSERT_EQ(list.size(), 7u);
    EXPECT_FLOAT_EQ(list[0]->valueFloat(), 0.565918f);
    EXPECT_EQ(list[1]->valueFloat(), 1.0f);
    EXPECT_EQ(list[2]->valueFloat(), 20.0f); // no default: 0, clamped to min
    EXPECT_EQ(list[3]->valueInt(), 7);
    EXPECT_EQ(list[4]->valueString(), "4x12");
    // A list without a default has an empty text although its index is 0, so the index alone does
    // not tell that "x" was chosen.
    EXPECT_EQ(list[5]->valueString(), "");
    EXPECT_EQ(list[5]->valueInt(), 0);
    EXPECT_TRUE(list[6]->valueBool());

    // Defaults are not converted: a list wants the item's text, not its index, and a listBool
    // wants a boolean, not the word "true".
    EXPECT_THROW(ParameterModelFactory().create(definition(ui, { { "cab", 1 } })), json::type_error);
    EXPECT_THROW(ParameterModelFactory().create(definition(ui, { { "bright", "true" } })), json::type_error);
}

TEST(ParameterModelFactory, BrokenDefinitionsFailWholly)
{
    const json good = uiParameter("continuous", "gain", { { "min", 0 }, { "max", 1 } });
    const struct {
        const char* name;
        json definition;
    } outOfRange[] = {
        { "no defaults", { { "ui", { { "uiParameters", { good } } } } } },
        { "no ui", { { "defaultDspUnitParameters", json::object() } } },
        { "no uiParameters", definition(json::object()) },
        { "entry without max",
            definition({ { "uiParameters", { good, uiParameter("continuous", "x", { { "min", 0 } }) } } }) },
        { "entry without controlType", definition({ { "uiParameters", { { { "controlId", "x" } } } } }) },
    };
    for (const auto& c : outOfRange) {
        EXPECT_THROW(ParameterModelFactory().create(c.definition), json::out_of_range) << c.name;
    }
    // Keys that are present but hold the wrong kind of value: an object where the array of entries
    // belongs, then an array where the defaults object belongs.
    EXPECT_THROW(ParameterModelFactory().create(definition({ { "uiParameters", good } })), json::type_error);
    EXPECT_THROW(ParameterModelFactory().create(definition({ { "uiParameters", { good } } }, json::array())),
        json::type_error);

    try {
        // An unknown control type is the factory's own error, with a fixed message. The good entry
        // in front of it does not lead to a partial list.
        ParameterModelFactory().create(
            definition({ { "uiParameters", { good, uiParameter("slider", "x") } } }));
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ParameterModelFactory::makeShared failed to create parameter");
    }
}

TEST(ParameterModelFactory, CopiesAreIndependentObjectsOfTheSameClass)
{
    const json ui = { { "hasBypass", true },
        { "uiParameters",
            { uiParameter("continuous", "gain", { { "min", 0 }, { "max", 1 }, { "taper", "t20" } }),
                uiParameter("discrete", "steps", { { "min", 0 }, { "max", 4 }, { "inc", 1 } }),
                uiParameter("list", "cab", { { "listItems", { "none", "4x12" } } }) } } };
    const ParameterModelFactory factory;
    // The three values differ from what the parameters would hold without defaults, so a copy that
    // rebuilt the object but lost its value would be noticed.
    const auto originals
        = factory.create(definition(ui, { { "gain", 0.25 }, { "steps", 3 }, { "cab", "4x12" } }));
    const auto copies = factory.makeCopy(originals);
    ASSERT_EQ(copies.size(), originals.size());
    for (std::size_t i = 0; i < copies.size(); ++i) {
        EXPECT_NE(copies[i], originals[i]);
        EXPECT_EQ(copies[i]->type(), originals[i]->type());
        // typeid on the dereferenced pointer gives the dynamic class, so a copy cut down to its
        // base class would fail here.
        EXPECT_EQ(typeid(*copies[i]), typeid(*originals[i]));
        EXPECT_EQ(copies[i]->valueString(), originals[i]->valueString());
        EXPECT_EQ(copies[i]->reserved(), originals[i]->reserved());
    }
    // Position 1 is gain, because the reserved bypass takes position 0.
    copies[1]->value(0.9f);
    EXPECT_EQ(originals[1]->valueFloat(), 0.25f);
    EXPECT_EQ(dynamic_cast<ParameterModelContinuous&>(*copies[1]).taper(),
        dynamic_cast<ParameterModelContinuous&>(*originals[1]).taper());

    // A bare base-class object is none of the kinds that the factory can copy, and a null pointer
    // is refused with an exception type of its own.
    EXPECT_THROW(factory.makeCopy(std::make_shared<ParameterModel<float>>()), std::runtime_error);
    EXPECT_THROW(factory.makeCopy(ParameterModelFactory::Parameter()), std::invalid_argument);
}

TEST(ParameterModelFactory, VisibleMergeKeepsTheOldOnlyParametersHidden)
{
    const ParameterModelFactory factory;
    const json older = definition({ { "uiParameters",
        { uiParameter("continuous", "a", { { "min", 0 }, { "max", 1 } }),
            uiParameter("continuous", "b", { { "min", 0 }, { "max", 1 } }),
            uiParameter("continuous", "c", { { "min", 0 }, { "max", 1 } }) } } });
    const json connected = definition({ { "uiParameters",
        { uiParameter("continuous", "c", { { "min", 0 }, { "max", 10 } }),
            uiParameter("continuous", "d", { { "min", 0 }, { "max", 1 } }) } } });
    auto list = factory.create(older);
    // Copies the pointers, not the parameters, so the comparisons below can tell whether an object
    // was kept or replaced.
    const auto before = list;

    factory.updateVisibleParams(list, connected);
    // The connected series' parameters come first in their own order, then those that only the
    // older list had. The older c is gone, as the new c takes its place.
    ASSERT_EQ(ids(list), (std::vector<std::string> { "c", "d", "a", "b" }));
    EXPECT_NE(list[0], before[2]); // the connected series' own c
    EXPECT_EQ(list[0]->valueFloat(), 0.0f);
    EXPECT_EQ(dynamic_cast<ParameterModelContinuous&>(*list[0]).maxValue(), 10.0f);
    EXPECT_TRUE(list[0]->visible());
    EXPECT_TRUE(list[1]->visible());
    // a and b are the same objects as before, now hidden, so the change is also seen by other
    // holders of those pointers.
    EXPECT_EQ(list[2], before[0]);
    EXPECT_EQ(list[3], before[1]);
    EXPECT_FALSE(list[2]->visible());
    EXPECT_FALSE(list[3]->visible());

    auto unchanged = before;
    // The new definition has to be read completely before the list is touched; otherwise this
    // failure would leave it half merged.
    EXPECT_THROW(factory.updateVisibleParams(unchanged, json::object()), json::out_of_range);
    EXPECT_EQ(unchanged, before);
}

} // namespace
