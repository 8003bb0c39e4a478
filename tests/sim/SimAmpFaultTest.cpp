// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated amplifier's fault knobs and pacing, seen through the real link.

#include "SimAmpFixture.h"

#include "amp/ReportDelivery.h"
#include "link/events/Events.h"

#include <thread>

namespace qoru::test {
namespace {

using namespace qoru::vael::events;
using namespace std::chrono_literals;
using sim::AmpModel;
using sim::NormalModeAmp;

class SimAmpFaultTest : public SimAmpFixture {
protected:
    // The short time-out matters because several of these tests expect no acknowledgement and have
    // to wait it out in full.
    void SetUp() override { plug(AmpModel::BrantorVX25, {}, ackTimeout); }

    static constexpr std::chrono::milliseconds ackTimeout = deadline(300ms);

    // A command whose answer (a preset document) takes many chunks.
    static RequestPresetEvent longAnswer() { return RequestPresetEvent(0); }
};

TEST_F(SimAmpFaultTest, SilentAmplifierTakesCommandsButAnswersNothing)
{
    amp().staySilent(true);
    const auto result = driver->exchange(RequestUsbGainEvent());
    EXPECT_FALSE(result.acknowledged);
    EXPECT_TRUE(result.received.empty());
    // Silence concerns the answers alone: the command is still received and recorded.
    EXPECT_EQ(withoutHeartbeats(amp().receivedKinds()), std::vector<int> { 106 });

    amp().staySilent(false);
    EXPECT_TRUE(driver->exchange(RequestUsbGainEvent()).acknowledged);
}

TEST_F(SimAmpFaultTest, LateAnswerArrivesAfterTheAcknowledgementTimeOut)
{
    // Twice the time-out, so that exchange has certainly given up before the answer leaves.
    amp().setAnswerDelay(2 * ackTimeout);
    const auto result = driver->exchange(RequestFirmwareVersionEvent());
    EXPECT_FALSE(result.acknowledged);
    EXPECT_TRUE(result.received.empty());

    // The link still delivers the late report, marked as a last acknowledgement, although no
    // exchange is waiting for it any more.
    const auto late = driver->listen(deadline(5s), 1);
    ASSERT_EQ(late.size(), 1U);
    EXPECT_EQ(late[0].kind, 103);
    EXPECT_EQ(late[0].responseType, IS_LAST_ACK);
}

TEST_F(SimAmpFaultTest, WrongKindIsNotAnAcknowledgementOfTheCommand)
{
    // Affects one answer only, which is why the same request succeeds the second time.
    amp().answerWithWrongKind(1);
    const auto wrong = driver->exchange(RequestFirmwareVersionEvent());
    EXPECT_FALSE(wrong.acknowledged);
    // The wrong answer does reach the listener; it just must not be matched to the command.
    EXPECT_EQ(kindsOf(wrong), std::vector<int> { 203 });

    const auto right = driver->exchange(RequestFirmwareVersionEvent());
    ASSERT_TRUE(right.acknowledged);
    EXPECT_EQ(kindsOf(right), std::vector<int> { 103 });
}

TEST_F(SimAmpFaultTest, GarbageChunksAreDroppedAndTheAnswerStillArrivesWhole)
{
    amp().injectGarbageChunks(3);
    const auto result = driver->exchange(longAnswer());
    ASSERT_TRUE(result.acknowledged);
    EXPECT_EQ(kindsOf(result), std::vector<int> { 31 });
    // Comparing the whole document shows that none of the garbage was joined into the answer; the
    // kind alone would not reveal that.
    EXPECT_EQ(ni::type_cast<PresetRequestedEvent>(static_cast<const EventRoot*>(result.ack()->event.get()))
                  ->presetData,
        amp().presetDocument(0));
}

TEST_F(SimAmpFaultTest, OversizedMessageIsDroppedAndTheAnswerStillArrivesWhole)
{
    amp().injectOversizedMessage();
    const auto result = driver->exchange(longAnswer());
    ASSERT_TRUE(result.acknowledged);
    // The oversized message must leave no report behind, so the answer is the only kind seen.
    EXPECT_EQ(kindsOf(result), std::vector<int> { 31 });
}

TEST_F(SimAmpFaultTest, FailedWritesAreRetriedAndTheCommandArrivesOnce)
{
    plugged->device->failNextWrites(2);
    // Carries a whole preset document, so the failed writes hit a message of many chunks.
    const auto result = driver->exchange(SavePresetAsEvent(3, amp().presetDocument(0), false));
    ASSERT_TRUE(result.acknowledged);
    // Exactly one command of kind 55 and no malformed message: a retry may neither repeat a chunk
    // nor lose one.
    EXPECT_EQ(withoutHeartbeats(amp().receivedKinds()), std::vector<int> { 55 });
    EXPECT_EQ(amp().malformedMessages(), 0U);
}

TEST_F(SimAmpFaultTest, FailedReadsDelayButDoNotLoseTheAnswer)
{
    plugged->device->failNextReads(5);
    EXPECT_TRUE(driver->exchange(longAnswer()).acknowledged);
}

TEST_F(SimAmpFaultTest, UnplugInTheMiddleOfACommand)
{
    amp().unplugMidMessage(NormalModeAmp::UnplugPoint::InCommand);
    const auto result = driver->exchange(SavePresetAsEvent(3, amp().presetDocument(0), false));
    EXPECT_FALSE(result.acknowledged);
    EXPECT_TRUE(plugged->device->isUnplugged());
    // The command never arrived whole, so the amplifier has nothing to record.
    EXPECT_TRUE(withoutHeartbeats(amp().receivedKinds()).empty());
}

TEST_F(SimAmpFaultTest, UnplugInTheMiddleOfAnAnswer)
{
    amp().unplugMidMessage(NormalModeAmp::UnplugPoint::InAnswer);
    const auto result = driver->exchange(longAnswer());
    EXPECT_FALSE(result.acknowledged);
    // The part of the answer that did get through must not surface as a report.
    EXPECT_TRUE(result.received.empty());
    EXPECT_TRUE(plugged->device->isUnplugged());
    EXPECT_EQ(withoutHeartbeats(amp().receivedKinds()), std::vector<int> { 105 });
}

TEST_F(SimAmpFaultTest, CommandThatDoesNotParseIsCountedAndNotAnswered)
{
    // A raw message is needed here, as the events go through the translator. The response type is
    // left unset, and without it the amplifier cannot parse the message.
    auto noResponseType = std::make_unique<TalsenMessageVX>();
    noResponseType->mutable_usbgainrequest()->set_request(true);
    const auto result = driver->exchange(std::move(noResponseType));
    EXPECT_TRUE(result.sent);
    EXPECT_FALSE(result.acknowledged);
    // A message that does not parse still counts as received, which makes this wait possible. It
    // has no entry among the received kinds, and its kind in the transcript is 0.
    EXPECT_TRUE(amp().waitForReceived(1, deadline(1s)));
    EXPECT_EQ(amp().malformedMessages(), 1U);
    EXPECT_TRUE(withoutHeartbeats(amp().receivedKinds()).empty());
    EXPECT_EQ(amp().transcript().at(0).kind, 0);

    EXPECT_TRUE(driver->exchange(RequestUsbGainEvent()).acknowledged);
}

TEST(SimAmpPacingTest, PacedAmplifierMovesAtMostOneReportPerMillisecondEachWay)
{
    sim::SimAmp::PlugOptions options;
    options.amp.pacedLikeUsbFullSpeed = true;
    auto plugged = sim::SimAmp::plug(AmpModel::BrantorVX50, options);
    {
        // The inner scope destroys the driver before the pacing figures are read. Saving a preset
        // and then requesting it moves a long message in each direction, so both gaps have
        // something to measure.
        sim::LinkDriver driver(deadline(1000ms));
        ASSERT_TRUE(driver.open(sim::AmpIdentity::of(AmpModel::BrantorVX50).normalProductId));
        EXPECT_TRUE(
            driver.exchange(SavePresetAsEvent(3, plugged.amp->presetDocument(0), false)).acknowledged);
        EXPECT_TRUE(driver.exchange(RequestPresetEvent(3)).acknowledged);
    }
    EXPECT_GE(plugged.amp->shortestWriteGap(), 1ms);
    EXPECT_GE(plugged.amp->shortestReportGap(), 1ms);
    EXPECT_GE(plugged.amp->reportFrames().smallestLag, 0ns) << "no report left before its frame";
    sim::SimHidRegistry::instance().reset();
}

// Like a USB host, the pacing keeps a fixed grid of 1 ms frames: however late the delivery thread
// wakes, n reports queued together use n consecutive frames, none leaves before its frame, and a
// late wake-up does not push the later reports back.
TEST(SimAmpPacingTest, QueuedReportsUseConsecutiveFramesOfAFixedGrid)
{
    const auto device = std::make_shared<sim::SimHidDevice>(sim::SimHidDeviceInfo {}, nullptr);
    // Drives the delivery directly, without an amplifier or link, so that the number of reports
    // and their due time are known exactly.
    sim::ReportDelivery delivery(true);
    delivery.bind(device);
    constexpr std::size_t count = 40;
    const auto due = sim::ReportDelivery::Clock::now();
    // The 40 reports share one due time, so any spacing between them comes from the pacing alone.
    delivery.deliver(
        std::vector<sim::ReportDelivery::Report>(count, sim::ReportDelivery::Report(64, 0x35)), due);

    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Bounded by 10 seconds, so a stuck delivery fails the assertion below instead of hanging the
    // run.
    while (!delivery.idle() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(delivery.idle());
    EXPECT_EQ(device->pendingInputReports(), count);
    const auto frames = delivery.frames();
    EXPECT_EQ(frames.reports, count);
    EXPECT_EQ(frames.firstFrame, sim::ReportDelivery::frameAtOrAfter(due));
    // 40 reports in consecutive frames span 39 intervals, so the last frame is 39 ms after the
    // first. A late wake-up that pushed the grid back would make this larger.
    EXPECT_EQ(frames.lastFrame - frames.firstFrame, (count - 1) * 1ms);
    EXPECT_GE(frames.smallestLag, 0ns);
    // Exact equality is possible because a fixed grid puts neighbouring reports precisely one
    // frame apart, however unevenly the thread wakes.
    EXPECT_EQ(delivery.shortestGap(), 1ms);
}

} // namespace
} // namespace qoru::test
