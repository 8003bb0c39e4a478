// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded module layout file as generated from the unit catalogue, read by the layout
// manager over the embedded resource table.
#include "LayoutFixture.h"
#include "assets/Resources.h"
#include "assets/ZELTExtensionManager.h"
#include "device_types/Conversions.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using nlohmann::json;
using qoru::vael::interface::Device;
using qoru::vael::ui::Resources;
using qoru::vael::ui::ZELTExtensionManager;

// Loads the layout file once in two forms, the raw JSON and the manager's models built from the
// same resources, together with the unit catalogue. The tests compare these three with each other
// and with literal values.
class ShippedLayouts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        resources = new Resources;
        const auto [bytes, size] = resources->getImageDataForKey("ZELT_extender_json");
        ASSERT_NE(bytes, nullptr);
        // The string is made with the resource's size, so parsing does not depend on a terminating
        // zero after the bytes.
        file = new json(json::parse(std::string(bytes, static_cast<std::size_t>(size))));
        {
            // The capture is alive just while the manager is constructed, so the log holds the
            // messages of that step. Its text is copied out before the capture goes out of scope.
            qoru::vael::ui::testing::LayoutLogCapture capture;
            // No device is connected here, so the callback reports an unrecognized one; the tests
            // name the family they want in each modelFor call.
            manager = new ZELTExtensionManager(*resources, [] { return Device::Unrecognized; });
            log = new std::string(capture.text());
        }
        std::ifstream in(VAEL_CATALOGUE_FILE);
        catalogue = new json(json::parse(in));
    }
    static void TearDownTestSuite()
    {
        // The manager is deleted before the resources it was built over.
        delete catalogue;
        delete log;
        delete manager;
        delete file;
        delete resources;
    }

    static inline Resources* resources = nullptr;
    static inline json* file = nullptr;
    static inline ZELTExtensionManager* manager = nullptr;
    static inline std::string* log = nullptr;
    static inline json* catalogue = nullptr;
};

// A start-up is normal operation: whatever the layouts leave out (legends, sizes a knob style is
// not drawn at) is by design, and a log read after a real fault must show only that fault.
TEST_F(ShippedLayouts, AreBuiltWithoutAWarningOrAnError)
{
    // The level is looked for at the start of a line, so a message that merely mentions an error
    // further in does not fail.
    std::istringstream lines(*log);
    for (std::string line; std::getline(lines, line);)
        EXPECT_FALSE(line.starts_with("warning") || line.starts_with("error")) << line;
}

TEST_F(ShippedLayouts, NamesTheSixKnobArrangements)
{
    // Whole objects are compared: an added, missing or changed arrangement fails, while the order
    // of the keys does not matter.
    EXPECT_EQ((*file)["defaultKnobLayouts"], json::parse(R"({
        "noItems": {}, "oneRow": {"rows": 1}, "oneRowOfTwo": {"rows": 1, "max": 2},
        "oneRowOfThree": {"rows": 1, "max": 3}, "twoAndTwo": {"rows": 2, "max": 2}, "threePerRow": {"max": 3}
    })"));
}

TEST_F(ShippedLayouts, HoldsTheCompleteDefaultsAndThePlaceholders)
{
    EXPECT_EQ((*file)["defaults"], json::parse(R"({
        "background": "", "isTalsen": false, "detailAlignment": "center",
        "knobs": {"type": "barrel", "size": "small", "legend": "", "x": 0, "y": 0, "spacing": 0,
                  "showInSignalChain": true, "layouts": ["oneRow"], "labelColor": "#ffffff",
                  "labelPosition": "bottom", "labelInset": 0},
        "indicator": {"type": ""}, "silkscreen": {"asset": ""}
    })"));
    // This compares the entry as it stands in the file, before any defaults are applied. The
    // knobs' x and y are absent from it, so writing them out would fail here even with the default
    // value 0.
    EXPECT_EQ((*file)["modules"]["ZELT_PlaceholderEffect"], json::parse(R"({
        "background": "case_talsen_generic_claret", "thumbnail": "", "isTalsen": false,
        "knobs": {"type": "barrel", "size": "small", "legend": "", "spacing": 12,
                  "layouts": ["oneRowOfThree", "twoAndTwo", "threePerRow"]},
        "indicator": {"type": "3rdparty", "x": 204, "y": 408},
        "stomp": {"type": "3rdparty", "x": 114, "y": 396},
        "banner": {"type": "name", "x": 46, "y": 313, "width": 228, "height": 35}
    })"));
    // The amplifier placeholder is checked through the manager instead, once per family, so the
    // values are those a view would get after the file has been interpreted.
    for (const Device family : { Device::BrantorVX, Device::DravikVX }) {
        const auto* amp = manager->modelFor(family, "ZELT_PlaceholderAmp");
        ASSERT_NE(amp, nullptr);
        // rfind with start position 0 can match at the very beginning or not at all, which makes
        // this a prefix test.
        EXPECT_EQ(amp->background.rfind("talsen_", 0), 0u) << amp->background;
        EXPECT_TRUE(amp->isTalsen);
        EXPECT_EQ(amp->knobs.type, "skirted");
        EXPECT_EQ(amp->knobs.size, qoru::vael::ui::SizeClass::medium);
        EXPECT_EQ(amp->knobs.origin(), juce::Point<float>(174.0f, 36.0f));
        EXPECT_EQ(amp->knobs.spacing, 4.0f);
        EXPECT_EQ(amp->knobs.labelPosition, qoru::vael::ui::Knobs::Position::top);
        EXPECT_FALSE(amp->knobs.showInSignalChain);
        EXPECT_TRUE(amp->indicator.type.empty());
        ASSERT_NE(manager->modelFor(family, "ZELT_PlaceholderEffect"), nullptr);
    }
}

TEST_F(ShippedLayouts, EveryUnitOfBothFamiliesHasALayoutOrIsDeliberatelyAPlaceholder)
{
    const json& modules = (*file)["modules"];
    for (const char* familyName : { "brantor-vx", "dravik-vx" }) {
        const Device family = qoru::vael::interface::conversions::family_from_string(familyName);
        for (const auto& unit : (*catalogue)["units"]) {
            // A unit may belong to one family or to both; it is checked just for the families that
            // list it.
            if (!unit["lists"].contains(familyName))
                continue;
            const std::string id = unit["id"];
            const auto* layout = manager->modelFor(family, id);
            // A design in the catalogue is what obliges a unit to have a layout. Without one the
            // manager must return null, and the file must still carry the unit's id.
            if (unit.contains("design")) {
                ASSERT_NE(layout, nullptr) << familyName << " " << id;
                // A model can exist without its knob frames, so their presence is checked
                // separately.
                EXPECT_NE(layout->knobSequence, nullptr) << id;
                EXPECT_EQ(layout->background, unit["design"]["stem"]) << id;
            } else {
                EXPECT_EQ(layout, nullptr) << familyName << " " << id;
                // A missing id falls back to a JSON null, which is not equal to an empty object.
                // So an entry of {} passes as a deliberate placeholder, and a forgotten unit
                // fails.
                EXPECT_EQ(modules.value(id, json()), json::object())
                    << id << " is not listed as a placeholder";
            }
        }
    }
}

TEST_F(ShippedLayouts, TheBassFamilyDiffersOnlyWhereItsOverrideSaysSo)
{
    const json& override = (*file)["modules_override"];
    // The test below looks at override[0] alone, so there must be exactly one override and it must
    // be the bass family's.
    ASSERT_EQ(override.size(), 1u);
    ASSERT_EQ(override[0]["family"], "dravik-vx");
    for (const auto& [id, layout] : (*file)["modules"].items()) {
        // This key holds the family's name, not a layout.
        if (id == "family")
            continue;
        const auto* base = manager->modelFor(Device::BrantorVX, id);
        const auto* bass = manager->modelFor(Device::DravikVX, id);
        // Pointers are compared, not contents. An overridden module must have a model of its own
        // for the bass family; any other must be the very same object in both. Empty placeholders,
        // which have no model, compare equal as two nulls.
        if (override[0].contains(id))
            EXPECT_NE(bass, base) << id;
        else
            EXPECT_EQ(bass, base) << id;
    }
}

} // namespace
