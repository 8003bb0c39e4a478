// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionTestSupport.h"

#include "amp/SimAmp.h"
#include "device/VaelDeviceBaseEventHandler.h"
#include "hid/SimHidRegistry.h"
#include "link/MakerVendorId.h"
#include "link/MessageTransportVX.h"
#include "link/TalsenMessageVXHelper.h"
#include "link/VXMessageManagerWrapper.h"
#include "link/events/Events.h"
#include "link/messaging/TalsenMessageTranslatorVX.h"

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qoru::vael::interface {
namespace {

using namespace std::chrono_literals;
using Helper = qoru::TalsenMessageVXHelper;
using Envelope = std::unique_ptr<TalsenMessageVX>;
using Records = std::vector<std::string>;

VXMessageManager& link()
{
    return messaging::VXMessageManagerWrapper::instance().vx();
}

/// A session on the real link, transport and translator, publishing to recorded streams and
/// handing its events to a recording model. The amplifier is plugged by each test.
class Session : public ::testing::Test {
protected:
    void TearDown() override
    {
        handler.reset();
        link().closeDevice();
        sim::SimHidRegistry::instance().reset();
    }

    /// Starts the session; `ackTimeout` is a plain build's, stretched like every test deadline.
    void start(std::chrono::milliseconds ackTimeout)
    {
        handler = std::make_unique<VaelDeviceBaseEventHandler>(&model, test::deadline(ackTimeout));
        handler->setupMsgTransportAndTranslator(transport, translator);
        handler->notifyOnConnection();
    }

    void plugScripted()
    {
        scripted = std::make_shared<test::ScriptedAmp>();
        device = sim::SimHidRegistry::instance().attach(
            { maker_vendor_id(), 0x38, L"Dravik VX25", L"", L"", "", 0 }, scripted);
        ASSERT_TRUE(link().openDevice({ 4, 0x38 }));
    }

    void plugSimulated(sim::AmpModel ampModel = sim::AmpModel::BrantorVX25)
    {
        plugged = sim::SimAmp::plug(ampModel);
        device = plugged->device;
        ASSERT_TRUE(link().openDevice({ 2, sim::AmpIdentity::of(ampModel).normalProductId }));
    }

    sim::NormalModeAmp& amp() { return *plugged->amp; }

    template <typename E, typename... Args> void queue(Args&&... args)
    {
        handler->queueCommand(events::EventPtr(new E(std::forward<Args>(args)...)));
    }

    /// The kinds of the commands the simulated amplifier received, heartbeats left out.
    std::vector<int> commandKinds()
    {
        auto kinds = amp().receivedKinds();
        std::erase(kinds, 201);
        return kinds;
    }

    test::RecordingModel model;
    test::RecordedStreams& streams = model.streams;
    std::shared_ptr<messaging::IMessageTransport> transport
        = std::make_shared<messaging::MessageTransportVX>();
    std::shared_ptr<messaging::ITalsenMessageTranslator<TalsenMessageVX>> translator
        = std::make_shared<messaging::TalsenMessageTranslatorVX>();
    std::shared_ptr<test::ScriptedAmp> scripted;
    std::optional<sim::SimAmp::Plugged<sim::NormalModeAmp>> plugged;
    std::shared_ptr<sim::SimHidDevice> device;
    std::unique_ptr<VaelDeviceBaseEventHandler> handler;
};

Envelope auditionStatus(ResponseType responseType)
{
    auto envelope = std::make_unique<TalsenMessageVX>();
    envelope->set_responsetype(responseType);
    envelope->mutable_auditionpresetstatus()->set_presetdata("{}");
    return envelope;
}

Envelope edited(bool value, ResponseType responseType)
{
    return Helper::getPresetEditedStatus(value, responseType);
}

Envelope loaded(int wireSlot, ResponseType responseType)
{
    return Helper::getCurrentLoadedPresetIndexStatus(wireSlot, responseType);
}

Envelope parameterAck(ResponseType responseType)
{
    return Helper::getSetDspUnitParameterStatus("amp", "gain", 0.5F, responseType);
}

struct BatchCase {
    std::string name;
    /// The command the session sends.
    std::function<events::EventPtr()> command;
    /// The amplifier's answer, in wire order.
    std::function<std::vector<Envelope>()> answer;
    /// What the model receives, in order.
    Records expected;
};

events::EventPtr setGain()
{
    return events::EventPtr(new events::ParamTypeEvent<float>("amp", "gain", 0.5F));
}

class Batching : public Session, public ::testing::WithParamInterface<BatchCase> { };

TEST_P(Batching, ModelReceivesTheAnswerInItsShape)
{
    const auto& c = GetParam();
    plugScripted();
    scripted->addReply(c.answer());
    start(2000ms);

    handler->queueCommand(c.command());

    EXPECT_EQ(model.waitFor(c.expected.size()), c.expected);
    // A second command proves the first one's wait ended by its acknowledgement, not a time-out.
    std::vector<Envelope> second;
    second.push_back(Helper::getUsbGainStatus(1.0F, IS_LAST_ACK));
    scripted->addReply(std::move(second));
    queue<events::RequestUsbGainEvent>();
    auto expected = c.expected;
    expected.push_back("UsbGainRequestedEvent");
    EXPECT_EQ(model.waitFor(expected.size()), expected);
    EXPECT_EQ(streams.records(), Records {}) << "no time-out";
}

std::vector<Envelope> envelopes(std::initializer_list<Envelope (*)()> makers)
{
    std::vector<Envelope> list;
    for (auto* make : makers)
        list.push_back(make());
    return list;
}

INSTANTIATE_TEST_SUITE_P(Session, Batching,
    ::testing::Values(BatchCase { "AcknowledgementAlone", setGain,
                          [] { return envelopes({ [] { return parameterAck(IS_LAST_ACK); } }); },
                          { "ParamTypeEvent<float>" } },
        BatchCase { "ReportsThenAcknowledgementAsOneCompound", setGain,
            [] {
                return envelopes({ [] { return edited(true, NOT_LAST_ACK); },
                    [] { return loaded(5, NOT_LAST_ACK); }, [] { return parameterAck(IS_LAST_ACK); } });
            },
            { "[PresetEditedStatusEvent(1), LoadPresetEvent(4), ParamTypeEvent<float>]" } },
        BatchCase { "UnsolicitedReleasesTheBatchAndEndsIt", setGain,
            [] {
                return envelopes(
                    { [] { return edited(true, NOT_LAST_ACK); }, [] { return loaded(9, UNSOLICITED); },
                        [] { return loaded(5, NOT_LAST_ACK); }, [] { return parameterAck(IS_LAST_ACK); } });
            },
            { "PresetEditedStatusEvent(1)", "LoadPresetEvent(8)!", "LoadPresetEvent(4)",
                "ParamTypeEvent<float>" } },
        BatchCase { "AuditionDropsStaleEditedStatus",
            [] { return events::EventPtr(new events::AuditionPresetEvent("{}")); },
            [] {
                return envelopes({ [] { return edited(true, NOT_LAST_ACK); },
                    [] { return loaded(0, NOT_LAST_ACK); }, [] { return edited(false, NOT_LAST_ACK); },
                    [] { return auditionStatus(IS_LAST_ACK); } });
            },
            { "[LoadPresetEvent(-1), AuditionPresetEvent]" } },
        BatchCase { "WithoutAuditionEditedStatusStays",
            [] { return events::EventPtr(new events::LoadPresetEvent(2)); },
            [] {
                return envelopes({ [] { return edited(true, NOT_LAST_ACK); },
                    [] { return edited(false, NOT_LAST_ACK); }, [] { return loaded(3, IS_LAST_ACK); } });
            },
            { "[PresetEditedStatusEvent(1), PresetEditedStatusEvent(0), LoadPresetEvent(2)]" } },
        BatchCase { "WrongKindAcknowledgementIgnored",
            [] { return events::EventPtr(new events::RequestFirmwareVersionEvent()); },
            [] {
                return envelopes(
                    { [] { return Helper::getModalStatusMessage(SYNC_BEGIN, ::ModalState::OK, IS_LAST_ACK); },
                        [] { return Helper::getFirmwareVersionStatus("2.1.12", IS_LAST_ACK); } });
            },
            { "FirmwareVersionRequestedEvent" } }),
    [](const auto& testInfo) { return testInfo.param.name; });

/// The real translator, except that translating one kind of message throws.
class ThrowingTranslator : public messaging::ITalsenMessageTranslator<TalsenMessageVX> {
public:
    explicit ThrowingTranslator(int throwingKind)
        : throwingKind(throwingKind)
    {
    }
    bool isValidAck(int sentKind, int receivedKind) const override
    {
        return real.isValidAck(sentKind, receivedKind);
    }
    std::unique_ptr<TalsenMessageVX> eventToTalsenMessage(const events::EventRoot* event) const override
    {
        return real.eventToTalsenMessage(event);
    }
    events::EventPtr talsenMessageToEvent(std::unique_ptr<TalsenMessageVX> message) const override
    {
        if (message && static_cast<int>(message->type_case()) == throwingKind)
            throw std::runtime_error("translation failed");
        return real.talsenMessageToEvent(std::move(message));
    }

private:
    const int throwingKind;
    messaging::TalsenMessageTranslatorVX real;
};

TEST_F(Session, ReceiveThreadSurvivesAThrowingTranslation)
{
    plugScripted();
    translator = std::make_shared<ThrowingTranslator>(TalsenMessageVX::kPresetEditedStatus);
    scripted->addReply(
        envelopes({ [] { return edited(true, NOT_LAST_ACK); }, [] { return parameterAck(IS_LAST_ACK); } }));
    start(2000ms);

    handler->queueCommand(setGain());

    // The report that failed is lost; the acknowledgement after it ends the command as usual.
    EXPECT_EQ(model.waitFor(1), Records { "ParamTypeEvent<float>" });
    EXPECT_EQ(streams.records(), Records {});
}

TEST_F(Session, SilentAmplifierTimesOutOncePerCommand)
{
    plugSimulated();
    amp().staySilent(true);
    start(100ms);

    queue<events::RequestUsbGainEvent>();
    queue<events::RequestQASlotsEvent>();

    // The second time-out repeats IsAmpTalking; CommunicationTimeout delivers only changes.
    EXPECT_EQ(streams.waitFor(3), (Records { "talking:0", "timeout:1", "talking:0" }));
    ASSERT_TRUE(amp().waitForReceived(2, test::deadline(5s)));
    EXPECT_EQ(model.records(), Records {});
}

TEST_F(Session, TimeOutSubscriberMayClearAndCloseTheSession)
{
    plugSimulated();
    amp().staySilent(true);
    start(100ms);
    // What the connection manager's keep-alive does on the command thread, inside the publication.
    int token = 0;
    streams.observable.subscribeIsAmpTalking(&token, [this](bool talking) {
        if (!talking) {
            handler->clearQueue();
            handler->prepareToClose();
        }
    });

    queue<events::RequestUsbGainEvent>();
    queue<events::RequestQASlotsEvent>();

    EXPECT_EQ(streams.waitFor(3), (Records { "talking:0", "disconnecting:1", "timeout:1" }));
    streams.observable.unsubscribe(&token);
    EXPECT_EQ(commandKinds(), std::vector<int> { 106 }) << "the cleared command was never sent";
}

TEST_F(Session, LateAcknowledgementOfATimedOutCommandIsDropped)
{
    plugScripted();
    start(100ms);

    queue<events::RequestUsbGainEvent>();
    ASSERT_EQ(streams.waitFor(2), (Records { "talking:0", "timeout:1" }));
    // The answer comes after the time-out, with a report before it; two more reads after the
    // editor took it show that its pass is over.
    test::sendToEditor(*device, *Helper::getPresetEditedStatus(true, NOT_LAST_ACK));
    test::sendToEditor(*device, *Helper::getUsbGainStatus(1.0F, IS_LAST_ACK));
    ASSERT_TRUE(test::eventually([&] { return device->pendingInputReports() == 0; }));
    const auto reads = device->readCount();
    ASSERT_TRUE(test::eventually([&] { return device->readCount() >= reads + 2; }));

    // The late answer must neither reach the model nor end the wait of the next command, which
    // gets no answer; the report arrived while no command waited and goes to the model alone.
    queue<events::RequestQASlotsEvent>();
    EXPECT_EQ(streams.waitFor(3), (Records { "talking:0", "timeout:1", "talking:0" }));
    EXPECT_EQ(model.records(), Records { "PresetEditedStatusEvent(1)" });
    EXPECT_EQ(scripted->commands(), (std::vector<int> { 106, 108 }));
}

TEST_F(Session, ReportsOfATimedOutCommandDoNotJoinTheNextBatch)
{
    plugScripted();
    start(100ms);
    handler->queueCommand(setGain());
    ASSERT_EQ(streams.waitFor(2), (Records { "talking:0", "timeout:1" }));

    // The next command's answer begins with a straggler of the first command: with batching
    // reset by the time-out it reaches the model before, and apart from, the next answer.
    std::vector<Envelope> answer;
    answer.push_back(Helper::getUsbGainStatus(1.0F, IS_LAST_ACK));
    scripted->addReply(std::move(answer));
    test::sendToEditor(*device, *Helper::getPresetEditedStatus(true, NOT_LAST_ACK));
    ASSERT_EQ(model.waitFor(1), Records { "PresetEditedStatusEvent(1)" });
    queue<events::RequestUsbGainEvent>();
    EXPECT_EQ(model.waitFor(2), (Records { "PresetEditedStatusEvent(1)", "UsbGainRequestedEvent" }));
}

TEST_F(Session, ClearQueueDropsTheWaitingCommands)
{
    plugSimulated();
    amp().staySilent(true);
    start(60000ms);
    queue<events::RequestUsbGainEvent>();
    queue<events::RequestQASlotsEvent>();
    queue<events::RequestCurrentPresetEvent>();
    ASSERT_TRUE(amp().waitForReceived(1, test::deadline(5s)));

    handler->clearQueue();
    handler->prepareToClose();
    link().closeDevice();
    queue<events::LoadPresetEvent>(1);

    EXPECT_EQ(model.waitFor(1), Records { "LoadPresetEvent(1)" }) << "the two waiting commands are gone";
    EXPECT_EQ(commandKinds(), std::vector<int> { 106 });
}

TEST_F(Session, WithoutAnOpenDeviceCommandsGoToTheModel)
{
    start(100ms);
    // No amplifier is open: nothing waits, node commands become the model's node events, and the
    // reports that only the receive thread makes are refused without ending the thread.
    queue<events::ReplaceNodeEvent>("stomp", "ZELT_Passthru");
    queue<events::PresetRequestedEvent>(3, "{}");
    queue<events::PresetEditedStatusEvent>(true);
    queue<events::InsertAfterNodeEvent>("mod", "ZELT_Chorus");
    queue<events::LoadPresetEvent>(7);

    EXPECT_EQ(model.waitFor(3),
        (Records { "NodeReplacedEvent(stomp,stomp,ZELT_Passthru)", "NodeInsertedAfterEvent",
            "LoadPresetEvent(7)" }));
    EXPECT_EQ(streams.records(), Records {});
}

TEST_F(Session, CommandWithoutMessageWaitsForNothing)
{
    plugSimulated();
    start(100ms);
    queue<events::InsertBeforeNodeEvent>("mod", "ZELT_Chorus");
    queue<events::RequestUsbGainEvent>();
    EXPECT_EQ(model.waitFor(1), Records { "UsbGainRequestedEvent" });
    EXPECT_EQ(streams.records(), Records {}) << "nothing was sent, so nothing timed out";
}

/// Captures the default logger's lines for one test.
class CapturedLog {
public:
    CapturedLog()
        : sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256))
    {
        spdlog::default_logger()->sinks().push_back(sink);
    }
    ~CapturedLog()
    {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    }
    bool contains(const std::string& text) const
    {
        const auto lines = sink->last_formatted();
        return std::any_of(lines.begin(), lines.end(),
            [&](const auto& line) { return line.find(text) != std::string::npos; });
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink;
};

constexpr const char* closeTimeoutText = "Timed out while preparing to close! That's bad.";

TEST_F(Session, PrepareToCloseTwicePublishesOnce)
{
    CapturedLog log;
    plugSimulated();
    start(3000ms);
    ASSERT_TRUE(test::eventually([&] { return device->readCount() > 0; }))
        << "the receive thread services the link";

    handler->prepareToClose();
    handler->prepareToClose();

    EXPECT_EQ(streams.records(), Records { "disconnecting:1" });
    EXPECT_FALSE(log.contains(closeTimeoutText)) << "the receive thread acknowledged the closing";
}

TEST_F(Session, PrepareToCloseEndsAnAcknowledgementWait)
{
    plugSimulated();
    amp().staySilent(true);
    // Far longer than the test may take: only the closing can end this wait.
    start(60000ms);
    queue<events::RequestUsbGainEvent>();
    ASSERT_TRUE(amp().waitForReceived(1, test::deadline(5s)));

    handler->prepareToClose();

    // The command thread is free again: with the device closed, the next command reaches the model.
    link().closeDevice();
    queue<events::LoadPresetEvent>(1);
    EXPECT_EQ(model.waitFor(1), Records { "LoadPresetEvent(1)" });
    EXPECT_EQ(streams.records(), Records { "disconnecting:1" }) << "no time-out";
}

TEST_F(Session, PrepareToCloseWithTheDeviceGoneTimesOutAndGoesOn)
{
    CapturedLog log;
    plugSimulated();
    start(100ms);
    link().closeDevice();

    handler->prepareToClose();

    EXPECT_EQ(streams.records(), Records { "disconnecting:1" });
    EXPECT_TRUE(log.contains(closeTimeoutText));
}

// After an unplug every read fails at once; until the keep-alive closes the session (tens of
// seconds) the receive thread pauses between its passes instead of spinning through reads and
// write retries, and a closing still ends the pause at once.
TEST_F(Session, AfterAnUnplugTheReceiveThreadPausesBetweenPasses)
{
    CapturedLog log;
    plugSimulated();
    start(3000ms);
    ASSERT_TRUE(test::eventually([&] { return device->readCount() > 0; }));

    plugged->unplug();
    const auto unplugged = std::chrono::steady_clock::now();
    const auto reads = device->readCount();
    ASSERT_TRUE(test::eventually([&] { return device->readCount() >= reads + 4; }, 10s));
    EXPECT_GE(std::chrono::steady_clock::now() - unplugged, 3 * VaelDeviceBaseEventHandler::readErrorPause)
        << "four failed reads, three pauses between them";

    handler->prepareToClose();
    EXPECT_FALSE(log.contains(closeTimeoutText)) << "the closing ended the pause";
}

TEST(SessionSetup, RefusesAMissingTransportOrTranslator)
{
    test::RecordingModel model;
    VaelDeviceBaseEventHandler handler(&model, 100ms);
    const auto transport = std::make_shared<messaging::MessageTransportVX>();
    try {
        handler.setupMsgTransportAndTranslator(transport, nullptr);
        FAIL() << "expected std::runtime_error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "VaelDeviceBaseEventHandler::setupMsgTransportAndTranslator nullptrs!");
    }
    EXPECT_FALSE(handler.isConnectedToDevice());
}

} // namespace
} // namespace qoru::vael::interface
