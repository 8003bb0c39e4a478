// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionTestSupport.h"

#include "amp/SimAmp.h"
#include "device/VaelDeviceBase.h"
#include "hid/SimHidRegistry.h"
#include "link/MessageTransportVX.h"
#include "link/VXMessageManagerWrapper.h"
#include "link/messaging/TalsenMessageTranslatorVX.h"
#include "model/EmbeddedDeviceData.h"
#include "model/NodeModelFactory.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qoru::vael::interface {
namespace {

using namespace std::chrono_literals;

/// The facade with the least of a VX device: the real transport and translator, 60 slots, undo
/// support as the test says.
class TestDevice : public VaelDeviceBase {
public:
    // The flag is fixed per facade, so a test that needs a device without undo builds a second
    // TestDevice with `false`. Everything else the facade answers is the same in both.
    explicit TestDevice(bool undo = true)
        : VaelDeviceBase(DeviceSpecificModel::BrantorVX25, test::deadline(500ms))
        , undo_(undo)
    {
        // The transport and translator are kept in the facade's own members as well as passed to
        // the handler, and each TestDevice makes a fresh pair. The handler gets them here, in the
        // constructor, so operations called later find them set.
        transport_ = std::make_shared<messaging::MessageTransportVX>();
        translator_ = std::make_shared<messaging::TalsenMessageTranslatorVX>();
        handler_->setupMsgTransportAndTranslator(transport_, translator_);
    }

    // Tells the handler only. SetUp calls it once the link is open and before it requests the
    // slots.
    void onConnection() override { handler_->notifyOnConnection(); }
    void resync() override { }
    void newPreset(const AmpIndex&, const std::string&) override { }
    void backup(const std::string&) override { }
    void restore(const std::string&) override { }
    bool supportsUndo() override { return undo_; }
    void enableTuner(bool) override { }
    void loadProductProfile(Device) override { }
    /// The first two of the family's factory presets.
    void loadFactoryPresets(Device family) override
    {
        // A new model replaces any earlier one, so a repeated call does not append to the old
        // list. The loop keeps the list's order, so AmpIndex(0) and AmpIndex(1) name the first two
        // documents and AmpIndex(2) is already out of bounds.
        factoryPresets_ = std::make_unique<model::FactoryPresetsModel>();
        for (int i = 0; i < 2; ++i)
            factoryPresets_->pushBack(qoru::presets::vx::brantor::PresetDataBrantorVXList[i], family);
    }

    // The wrap cases depend on this count: the last slot is 59, after which nextPreset goes to 0.
    // SetUp's loop uses the same number and has to change with it.
    int totalSlots() const override { return 60; }
    int maxPresetNameLength() const override { return 16; }
    std::string allowedPresetNameChars() const override { return "ABC"; }
    std::string emptyPresetAmpTalsenId() const override { return {}; }
    std::vector<model::DSPUnitItemModel> availableNodeTypesForReplacement(const std::string&) const override
    {
        return {};
    }
    std::vector<model::DSPUnitItemModel> availableNodeTypesForAdd() const override { return {}; }
    bool canAddNode() const override { return false; }
    bool canReplaceNode(const std::string&) const override { return true; }
    bool canMoveNode(const std::string&) const override { return false; }
    bool canBypassEffect(const std::string&) const override { return true; }
    // The answer does not stop deleteNode from sending: the table expects kind 39 from it, a
    // replacement of the node by ZELT_Passthru.
    bool canDeleteNode(const std::string&) const override { return false; }
    bool canUndoRedo() const override { return undo_; }
    int qaSlotsCount() const override { return 2; }

private:
    // Feeds both supportsUndo and canUndoRedo, so the two answers cannot disagree.
    const bool undo_;
};

// The manager belongs to a single shared wrapper instance, so its state outlives a test. TearDown
// closes the device for that reason.
VXMessageManager& link()
{
    return messaging::VXMessageManagerWrapper::instance().vx();
}

/// A simulated Brantor VX25 whose 60 slots the facade's model has read, with slot 3 current.
class Facade : public ::testing::Test {
protected:
    // The order matters: the simulated amplifier must be plugged before the link can open it, and
    // the link must be open before the facade announces the connection and asks for presets. A
    // failed ASSERT here ends SetUp and skips the test body, but TearDown still runs.
    void SetUp() override
    {
        plugged = sim::SimAmp::plug(sim::AmpModel::BrantorVX25);
        ASSERT_TRUE(
            link().openDevice({ 2, sim::AmpIdentity::of(sim::AmpModel::BrantorVX25).normalProductId }));
        device = std::make_unique<TestDevice>();
        device->onConnection();
        for (int slot = 0; slot < 60; ++slot)
            device->retrievePreset(slot);
        // Indexes in the facade count from 0 while the messages count from 1. With slot 3 current,
        // the message for nextPreset therefore holds "presetIndex: 5" (slot 4) and the one for
        // previousPreset "presetIndex: 3" (slot 2).
        device->loadPreset(AmpIndex(3));
        // The current index changes only when the amplifier's answer has been handled, so it is
        // polled. Waiting also puts the setup traffic behind us before the transcript is cleared;
        // otherwise those messages would be counted as the test's own.
        ASSERT_TRUE(test::eventually([&] { return device->currentAmpIndex() == AmpIndex(3); }));
        plugged->amp->clearTranscript();
    }
    // The facade goes first, while the link it uses is still open; then the link closes, and last
    // the simulated devices are removed. Resetting a null device is harmless, so this also works
    // after a SetUp that stopped early.
    void TearDown() override
    {
        device.reset();
        link().closeDevice();
        sim::SimHidRegistry::instance().reset();
    }

    /// The messages the amplifier received (heartbeats left out) for what `operation` queued: a
    /// connection-status request queued after it marks the end, since commands go out in order.
    std::vector<sim::NormalModeAmp::Exchange> sentBy(const std::function<void(TestDevice&)>& operation)
    {
        // The operation runs on the test's thread and may itself wait for the amplifier, as the
        // wrap cases do. Messages sent during such waits are part of the result too.
        operation(*device);
        device->requestIsAmpTalking();
        std::vector<sim::NormalModeAmp::Exchange> sent;
        const bool ended = test::eventually([&] {
            // Every poll reads the transcript again from its start, so what the previous poll
            // gathered must be dropped or messages would appear twice.
            sent.clear();
            for (const auto& exchange : plugged->amp->transcript()) {
                // Skips what the amplifier sent itself and the heartbeats, kind 201, which come at
                // their own pace and would make the list differ from run to run.
                if (!exchange.toAmp || exchange.kind == 201)
                    continue;
                // Kind 202 is the connection-status request queued above. It is not added to the
                // result, so an operation that sends nothing yields an empty list.
                if (exchange.kind == 202)
                    return true;
                sent.push_back(exchange);
            }
            return false;
        });
        // Not fatal, because a function that returns a value cannot use ASSERT. On a timeout the
        // caller gets what the last poll had gathered.
        EXPECT_TRUE(ended) << "the end mark never arrived";
        return sent;
    }

    // Filled by SetUp and destroyed with the fixture, so it is still there during TearDown.
    std::optional<sim::SimAmp::Plugged<sim::NormalModeAmp>> plugged;
    std::unique_ptr<TestDevice> device;
};

// One row of the table below. `holds` may be shorter than `kinds` but never longer, since its
// positions index the received messages.
struct OperationCase {
    std::string name;
    std::function<void(TestDevice&)> operation;
    /// Kinds of the messages the amplifier receives, in order.
    std::vector<int> kinds;
    /// A text each message's one-line form must hold, by position; empty: not checked.
    std::vector<std::string> holds;
};

class FacadeOperations : public Facade, public ::testing::WithParamInterface<OperationCase> { };

TEST_P(FacadeOperations, ReachTheAmplifierAsTheirMessages)
{
    const auto& c = GetParam();
    const auto sent = sentBy(c.operation);
    std::vector<int> kinds;
    for (const auto& exchange : sent)
        kinds.push_back(exchange.kind);
    // Fatal on purpose: equal lists mean equal lengths, and the loop below indexes `sent` by the
    // positions in `holds`.
    ASSERT_EQ(kinds, c.kinds);
    for (std::size_t i = 0; i < c.holds.size(); ++i)
        EXPECT_NE(sent[i].text.find(c.holds[i]), std::string::npos)
            << sent[i].text << " lacks " << c.holds[i];
}

// Defined at namespace scope, so the lambdas in the table can use it without a capture.
const std::string preset = R"({"nodeType":"preset"})";

// Each case starts with slot 3 current. MoveSeveral sends, counted from 0, the shifts 5 to 3, 6 to
// 4 and 1 to 3. If a shift takes a preset out and inserts it at the target, 0 1 2 3 4 5 6 becomes
// 0 1 2 5 3 4 6, then 0 1 2 5 6 3 4, then 0 2 5 1 6 3 4: the chosen presets end side by side in
// the order given. Several saves leave isLoadPreset false and load the overwritten current slot
// once at the end; a single save uses the flag instead.
INSTANTIATE_TEST_SUITE_P(Facade, FacadeOperations,
    ::testing::Values(
        OperationCase { "LoadSlot", [](auto& d) { d.loadPreset(AmpIndex(4)); }, { 33 }, { "presetIndex: 5" } },
        OperationCase { "NextPreset", [](auto& d) { d.nextPreset(); }, { 33 }, { "presetIndex: 5" } },
        OperationCase { "PreviousPreset", [](auto& d) { d.previousPreset(); }, { 33 }, { "presetIndex: 3" } },
        OperationCase { "NextWrapsToTheFirstSlot",
            [](auto& d) {
                d.loadPreset(AmpIndex(59));
                // nextPreset starts from the current index, so without this wait it could still
                // count from slot 3. ASSERT is allowed here because the lambda returns void, but a
                // failure leaves only the lambda, not the test.
                ASSERT_TRUE(test::eventually([&] { return d.currentAmpIndex() == AmpIndex(59); }));
                d.nextPreset();
            },
            { 33, 33 }, { "presetIndex: 60", "presetIndex: 1" } },
        OperationCase { "PreviousWrapsToTheLastSlot",
            [](auto& d) {
                d.loadPreset(AmpIndex(0));
                ASSERT_TRUE(test::eventually([&] { return d.currentAmpIndex() == AmpIndex(0); }));
                // From slot 0 the step back lands on slot 59, which the message writes as 60.
                d.previousPreset();
            },
            { 33, 33 }, { "presetIndex: 1", "presetIndex: 60" } },
        OperationCase { "AuditionDocument", [](auto& d) { d.loadPreset(preset.c_str()); }, { 58 }, {} },
        OperationCase { "RetrieveSlot", [](auto& d) { d.retrievePreset(AmpIndex(7)); }, { 105 }, { "8" } },
        OperationCase { "SaveCurrent", [](auto& d) { d.saveCurrentPreset(); }, { 53 }, {} },
        OperationCase { "SaveAs", [](auto& d) { d.saveAs(AmpIndex(5), "NEW NAME"); }, { 54 }, { "presetSlot: 6" } },
        OperationCase { "SaveNewElsewhere", [](auto& d) { d.saveNew(NewPreset { 5, preset }); }, { 55 },
            { "isLoadPreset: false" } },
        OperationCase { "SaveNewOverCurrent", [](auto& d) { d.saveNew(NewPreset { 3, preset }); }, { 55 },
            { "isLoadPreset: true" } },
        OperationCase { "RenameCurrentSavesIt", [](auto& d) { d.renamePreset(AmpIndex(3), "RENAMED"); }, { 54 },
            { "presetSlot: 4" } },
        OperationCase { "RenameOther", [](auto& d) { d.renamePreset(AmpIndex(5), "RENAMED"); }, { 57 },
            { "presetSlot: 6" } },
        OperationCase { "ClearOther", [](auto& d) { d.clearPreset(AmpIndex(5)); }, { 51 }, { "isLoadPreset: false" } },
        OperationCase { "ClearCurrent", [](auto& d) { d.clearPreset(AmpIndex(3)); }, { 51 }, { "isLoadPreset: true" } },
        OperationCase { "SwapWithItself", [](auto& d) { d.swapPresets(3, 3); }, { 43 }, {} },
        OperationCase { "MoveToItself", [](auto& d) { d.movePreset(3, 3); }, {}, {} },
        OperationCase { "MoveOne", [](auto& d) { d.movePreset(2, 6); }, { 41 },
            { "indexToShiftFrom: 3 indexToShiftTo: 7" } },
        OperationCase { "MoveSeveral", [](auto& d) { d.movePresets({ 5, 1, 6 }, 3); }, { 113, 41, 41, 41, 113 },
            { "context: VAEL_BUSY_BEGIN", "indexToShiftFrom: 6 indexToShiftTo: 4",
                "indexToShiftFrom: 7 indexToShiftTo: 5", "indexToShiftFrom: 2 indexToShiftTo: 4",
                "context: VAEL_BUSY_END" } },
        OperationCase { "MoveSeveralInPlace", [](auto& d) { d.movePresets({ 3, 4 }, 3); }, {}, {} },
        OperationCase { "SaveNoPresets", [](auto& d) { d.saveNewPresets({}); }, {}, {} },
        OperationCase { "SaveOnePresetOverCurrent", [](auto& d) { d.saveNewPresets({ { 3, preset } }); },
            { 113, 55, 113 }, { "VAEL_BUSY_BEGIN", "isLoadPreset: true", "VAEL_BUSY_END" } },
        OperationCase { "SaveThreePresetsOneOverCurrent",
            [](auto& d) { d.saveNewPresets({ { 2, preset }, { 3, preset }, { 9, preset } }); },
            { 113, 55, 55, 55, 33, 113 },
            { "VAEL_BUSY_BEGIN", "isLoadPreset: false", "isLoadPreset: false", "isLoadPreset: false",
                "presetIndex: 4", "VAEL_BUSY_END" } },
        OperationCase { "ReplaceNode", [](auto& d) { d.replaceNode("ZELT_Passthru", "stomp"); }, { 39 },
            { R"(nodeIdToReplace: "stomp" talsenIdToReplaceWith: "ZELT_Passthru")" } },
        OperationCase { "DeleteNode", [](auto& d) { d.deleteNode("stomp"); }, { 39 },
            { R"(nodeIdToReplace: "stomp" talsenIdToReplaceWith: "ZELT_Passthru")" } },
        OperationCase { "InsertHasNoMessage", [](auto& d) { d.insertNodeAfter("ZELT_Passthru", "stomp"); }, {}, {} },
        OperationCase { "Bypass", [](auto& d) { d.bypassNode("stomp", true); }, { 34 },
            { R"(parameterId: "bypass" boolParameter: true)" } },
        OperationCase { "TapTempo", [](auto& d) { d.tapTimeBPM("delay", 90.0F); }, { 34 },
            { R"(parameterId: "tapTimeBPM" floatParameter: 90)" } },
        OperationCase { "ContinuousParameter",
            [](auto& d) { d.setParameterNormalized("ZELT_InputStage", "input", "inputTrim", 0.0); }, { 34 },
            { R"(parameterId: "inputTrim" floatParameter: -24)" } },
        OperationCase { "ListParameterSendsItsItem",
            [](auto& d) { d.setParameterNormalized("ZELT_CabinetSim", "cab", "cabsimType", 0.0); }, { 34 },
            { R"(parameterId: "cabsimType" stringParameter: ")" } },
        OperationCase { "ListBoolParameterSendsABool",
            [](auto& d) { d.setParameterNormalized("ZELT_InputStage", "input", "padSwitch", 1.0); }, { 34 },
            { R"(parameterId: "padSwitch" boolParameter: true)" } },
        OperationCase { "KnobPositionThatIsNoNumberSendsNothing",
            [](auto& d) {
                // All three positions run in one case, and the empty list of kinds holds only if
                // none of them sent a message.
                for (const double position : { std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() })
                    d.setParameterNormalized("ZELT_InputStage", "input", "inputTrim", position);
            },
            {}, {} },
        OperationCase { "UnknownParameterSendsNothing",
            [](auto& d) { d.setParameterNormalized("ZELT_InputStage", "input", "noSuchControl", 1.0); }, {}, {} },
        OperationCase { "UsbGain", [](auto& d) { d.usbGain(-3.0F); }, { 114 }, { "-3" } },
        OperationCase { "QuickAccessSlots", [](auto& d) { d.qaSlots({ 1, 2 }); }, { 116 }, { "2" } },
        OperationCase { "AuditionState", [](auto& d) { d.requestIsAuditioning(); }, { 62 }, {} },
        OperationCase { "ExitAudition", [](auto& d) { d.exitAuditioning(); }, { 60 }, {} },
        // Restoring a marker is left out here: the model may then send the marker's preset, and
        // that send races the end mark this table waits for.
        OperationCase { "UndoGoesToTheModel",
            [](auto& d) {
                // None of the three calls may reach the amplifier. This row checks only that
                // silence; the labels kept by the model are checked in a test of their own below.
                d.captureMarker("m");
                d.userActionComplete("u");
                d.redo();
            },
            {}, {} }),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(Facade, UndoStepsReachTheModelOnlyWithUndoSupport)
{
    device->userActionComplete("Effect changed");
    // The label reaches the model asynchronously, so it is polled rather than read once.
    ASSERT_TRUE(test::eventually([&] {
        const auto labels = device->model()->undoLabels();
        return std::find(labels.begin(), labels.end(), "Effect changed") != labels.end();
    }));

    // A device without undo queues nothing: the model's history keeps what it had.
    device.reset();
    // The old facade is reset first because assignment alone would construct the new one while the
    // old one is still alive.
    device = std::make_unique<TestDevice>(false);
    device->userActionComplete("Remove Effect");
    // That a label is missing can only be checked at a point after it would have arrived. This
    // request is queued after the undo step, and its arrival at the amplifier gives that point.
    device->requestIsAmpTalking();
    ASSERT_TRUE(plugged->amp->waitForReceived(1, test::deadline(5s)));
    const auto labels = device->model()->undoLabels();
    EXPECT_EQ(std::find(labels.begin(), labels.end(), "Remove Effect"), labels.end());
}

// Runs without the fixture: no amplifier is plugged and no link is open, since parsing and
// conversion need only the parameter definitions.
TEST(FacadeParameters, TypedEntriesAreParsedByTheParameterType)
{
    TestDevice device;
    const auto definition = [&](const char* unit, const char* control) {
        device.getParameterType(unit, control); // builds the unit's definitions
        // The factory hands out a weak pointer. Locking it keeps the definition alive for the
        // test, and gives null if the unit or control is unknown.
        return model::NodeModelFactory::instance().parameter(unit, control, Device::BrantorVX).lock();
    };
    const auto pad = definition("ZELT_InputStage", "padSwitch");
    const auto trim = definition("ZELT_InputStage", "inputTrim");
    // Both pointers are dereferenced below, so a missing definition has to end the test here.
    ASSERT_TRUE(pad && trim);

    // Each text through its type's parser, then the definition's conversion.
    EXPECT_EQ(device.parameterEntryToNormalized("ZELT_InputStage", "padSwitch", "  false "),
        pad->convertBoolDisplayValueToNormalized(false));
    EXPECT_EQ(device.parameterEntryToNormalized("ZELT_InputStage", "padSwitch", "maybe"), std::nullopt);
    // The unit after the number is accepted and dropped: "-6.5 dB" converts like the plain float
    // -6.5.
    EXPECT_EQ(device.parameterEntryToNormalized("ZELT_InputStage", "inputTrim", "-6.5 dB"),
        trim->convertFloatDisplayValueToNormalized(-6.5F));
    EXPECT_EQ(device.parameterEntryToNormalized("ZELT_InputStage", "inputTrim", "loud"), std::nullopt);
    // A list parameter takes only the text of one of its items; other text gives no value instead
    // of the nearest item.
    EXPECT_EQ(
        device.parameterEntryToNormalized("ZELT_CabinetSim", "cabsimType", "no such cabinet"), std::nullopt);
    EXPECT_EQ(device.parameterEntryToNormalized("ZELT_InputStage", "noSuchControl", "1"), std::nullopt);

    EXPECT_EQ(device.getParameterType("ZELT_CabinetSim", "cabsimType"), model::kParameterList);
    EXPECT_EQ(device.getParameterType("ZELT_InputStage", "padSwitch"), model::kParameterListBool);
    // An unknown unit is answered with kParameterNone, and with an empty text for the display
    // units below, not with an exception.
    EXPECT_EQ(device.getParameterType("ZELT_NoSuchUnit", "padSwitch"), model::kParameterNone);
    EXPECT_EQ(device.getParameterDisplayUnits("ZELT_InputStage", "inputTrim"), "dB");
    EXPECT_EQ(device.getParameterDisplayUnits("ZELT_NoSuchUnit", "inputTrim"), "");
}

TEST_F(Facade, FactoryPresetIsAuditionedAsItsDocument)
{
    device->loadFactoryPresets(Device::BrantorVX);
    try {
        // Two presets are loaded, so 2 is the first index past the end.
        device->loadFactoryPreset(AmpIndex(2));
        FAIL() << "expected std::runtime_error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "FactoryPresetsModel::jsonForIndex out of bounds");
    }

    // The transcript was not cleared after the refused call, so a message sent by that call would
    // be counted here as well.
    const auto sent = sentBy([](auto& d) { d.loadFactoryPreset(AmpIndex(1)); });
    ASSERT_EQ(sent.size(), 1U) << "the refused index queued nothing";
    EXPECT_EQ(sent[0].kind, 58);
    // Both sides are parsed, so spacing and the order of keys do not matter. Reading the document
    // now relies on sentBy having seen the end mark, which was queued after the audition message.
    EXPECT_EQ(nlohmann::json::parse(plugged->amp->currentDocument()),
        nlohmann::json::parse(qoru::presets::vx::brantor::PresetDataBrantorVXList[1]));
}

TEST_F(Facade, QueriesCopyTheModelAndRefuseWhatIsMissing)
{
    EXPECT_EQ(device->deviceFamily(), Device::BrantorVX);
    EXPECT_EQ(device->presetListSignalChainModel(AmpIndex(59)).presetInfo().presetName().ampName(),
        device->model()
            ->presetListModel()
            .signalChainModel(AmpIndex(59))
            .presetInfo()
            .presetName()
            .ampName());
    // -1 is the index of a default AmpIndex, which names no slot.
    EXPECT_THROW(device->presetListSignalChainModel(AmpIndex(-1)), std::runtime_error);
    // No factory presets have been loaded in this test, so both the list and the loading of a
    // single entry are refused, even for index 0.
    EXPECT_THROW(device->factoryPresets(), std::runtime_error);
    EXPECT_THROW(device->loadFactoryPreset(AmpIndex(0)), std::runtime_error);
    EXPECT_THROW(device->firmwareVersion(), std::runtime_error);
    // The timeout depends on the model and is asked of the class, so no facade is needed.
    EXPECT_EQ(VaelDeviceBase::ackTimeoutFor(DeviceSpecificModel::BrantorVX50), 3000ms);
    EXPECT_EQ(VaelDeviceBase::ackTimeoutFor(DeviceSpecificModel::DravikVX25), 2000ms);
}

} // namespace
} // namespace qoru::vael::interface
