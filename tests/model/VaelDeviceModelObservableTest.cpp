// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/VaelDeviceModelObservable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using qoru::vael::interface::FirmwareCompatibility;
using qoru::vael::interface::ModalState;
using qoru::vael::model::CurrentSignalChainInfo;
using qoru::vael::model::PresetListModel;
using qoru::vael::model::VaelDeviceModelObservable;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The observable and the list of received values are new for each test. All recording callbacks
// write to the same list, so it also shows in which order different subscribers were called.
class DeviceModelObservable : public ::testing::Test {
protected:
    VaelDeviceModelObservable observable;
    std::vector<std::string> seen;
    // Subscriber tokens: only their addresses matter.
    int viewModel = 0;
    int controller = 0;

    // The name is captured by copy because the callback is called long after this function has
    // returned. One callback yields entries such as "controller:true".
    std::function<void(bool)> record(const std::string& who)
    {
        return [this, who](bool v) { seen.push_back(who + (v ? ":true" : ":false")); };
    }
};

// Behaviours hold a value and pass it to a new callback inside the subscribe call; no notify
// happens before the count is checked. Subjects hold nothing, so their callbacks wait for the next
// publication.
TEST_F(DeviceModelObservable, BehavioursStartWithTheirInitialValuesAndSubjectsWithNothing)
{
    int calls = 0;
    observable.subscribePresetIsDirty(&viewModel, [&](bool dirty) {
        EXPECT_FALSE(dirty);
        ++calls;
    });
    observable.subscribeSelectedPresetIndex(&viewModel, [&](qoru::vael::interface::PresetListInfo info) {
        EXPECT_EQ(info.presetName.displayName(), "");
        EXPECT_EQ(info.presetName.ampName(), "");
        // Index -1 stands for no slot, which keeps the initial state apart from slot 0.
        EXPECT_EQ(info.index.index, -1);
        EXPECT_FALSE(info.isDirty);
        ++calls;
    });
    observable.subscribeCurrentSignalChain(&viewModel, [&](CurrentSignalChainInfo info) {
        EXPECT_EQ(info.signalChain.family(), qoru::vael::interface::Device::Unrecognized);
        EXPECT_EQ(info.signalChain.nodeModelChainer().size(), 0u);
        EXPECT_EQ(info.index.index, -1);
        EXPECT_FALSE(info.isDirty || info.isAuditioning || info.slotLoaded);
        EXPECT_EQ(info.nodeId, "");
        ++calls;
    });
    observable.subscribeCurrentPresetList(&viewModel, [&](PresetListModel list) {
        EXPECT_EQ(list.size(), 0u);
        ++calls;
    });
    observable.subscribeUsbGain(&viewModel, [&](float gain) {
        EXPECT_EQ(gain, 0.0f);
        ++calls;
    });
    observable.subscribeIsAuditioning(&viewModel, [&](bool on) {
        EXPECT_FALSE(on);
        ++calls;
    });
    observable.subscribeQASlots(&viewModel, [&](qoru::vael::interface::QASlots slots) {
        EXPECT_THAT(slots.slots, IsEmpty());
        ++calls;
    });
    observable.subscribeFirmwareVersion(&viewModel, [&](std::string version) {
        EXPECT_EQ(version, "");
        ++calls;
    });
    observable.subscribeUndoRedoState(&viewModel, [&](qoru::vael::interface::UndoRedoState state) {
        EXPECT_FALSE(state.canUndo || state.canRedo);
        ++calls;
    });
    observable.subscribeFirmwareCompatibility(&viewModel, [&](FirmwareCompatibility compatibility) {
        EXPECT_EQ(compatibility, FirmwareCompatibility::Unchecked);
        ++calls;
    });
    // One call for each of the ten subscriptions above. A behaviour that kept quiet or called
    // twice would change the sum.
    EXPECT_EQ(calls, 10);

    // A subject published before anyone listened keeps nothing for a later subscriber.
    observable.notifyModalState(ModalState { true, ModalState::Type::TunerEnable });
    std::vector<ModalState> modal;
    observable.subscribeModalState(&controller, [&](ModalState state) { modal.push_back(state); });
    EXPECT_THAT(modal, IsEmpty());
    observable.notifyModalState(ModalState { false, ModalState::Type::TunerDisable });
    EXPECT_THAT(modal, ElementsAre(ModalState { false, ModalState::Type::TunerDisable }));
}

// The values are published while nobody listens, and the new subscriber receives them in place of
// the initial ones. Each vector holds exactly one entry, so the initial value is not delivered
// first.
TEST_F(DeviceModelObservable, ALateSubscriberGetsThePublishedStateAtOnce)
{
    observable.notifyFirmwareCompatibility(FirmwareCompatibility::FirmwareTooOld);
    observable.notifyUsbGain(-6.5f);
    std::vector<FirmwareCompatibility> compatibility;
    std::vector<float> gains;
    observable.subscribeFirmwareCompatibility(
        &controller, [&](FirmwareCompatibility c) { compatibility.push_back(c); });
    observable.subscribeUsbGain(&controller, [&](float g) { gains.push_back(g); });
    EXPECT_THAT(compatibility, ElementsAre(FirmwareCompatibility::FirmwareTooOld));
    EXPECT_THAT(gains, ElementsAre(-6.5f));
}

// The token's address is the key to its subscriptions, whatever they listen to. Ending a token
// that was never used, or one that is already empty, does nothing.
TEST_F(DeviceModelObservable, OneTokenEndsAllOfItsSubscriptionsAndCanSubscribeAgain)
{
    std::vector<float> gains;
    observable.subscribeUsbGain(&viewModel, [&](float g) { gains.push_back(g); });
    observable.subscribeIsAmpTalking(&viewModel, record("viewModel"));
    observable.subscribeIsAmpTalking(&controller, record("controller"));

    int neverUsed = 0;
    observable.unsubscribe(&neverUsed);
    observable.unsubscribe(&viewModel);
    observable.unsubscribe(&viewModel); // already empty
    observable.notifyUsbGain(3.0f);
    observable.notifyIsAmpTalking(true);
    // The single entry is the initial gain delivered on subscribing; the 3.0 published after the
    // unsubscribe does not arrive.
    EXPECT_THAT(gains, ElementsAre(0.0f));
    EXPECT_THAT(seen, ElementsAre("controller:true"));

    observable.subscribeIsAmpTalking(&viewModel, record("viewModel again"));
    observable.notifyIsAmpTalking(false);
    observable.unsubscribe(&viewModel);
    observable.notifyIsAmpTalking(true);
    // A token that subscribes again is called behind those already there: on the first false the
    // controller comes before "viewModel again". The last true reaches the controller alone.
    EXPECT_THAT(
        seen, ElementsAre("controller:true", "controller:false", "viewModel again:false", "controller:true"));

    seen.clear();
    // Ends the subscriptions of every token but leaves the observable usable, as the new
    // subscription below shows.
    observable.unsubscribeAll();
    observable.notifyIsAmpTalking(false);
    EXPECT_THAT(seen, IsEmpty());
    observable.subscribeIsAmpTalking(&controller, record("controller after all"));
    observable.notifyIsAmpTalking(true);
    EXPECT_THAT(seen, ElementsAre("controller after all:true"));
}

// The callback ends its own token in the middle of a delivery. The token's second subscription is
// still ahead in that same round and must be skipped, while the controller between the two still
// gets its value. An unsubscribe from inside the callback must also return at once, since waiting
// for the callback would be waiting for itself.
TEST_F(DeviceModelObservable, ACallbackUnsubscribingItsOwnTokenSkipsTheTokensLaterSubscriptions)
{
    observable.subscribeAmpDisconnecting(&viewModel, [this](bool v) {
        record("viewModel first")(v);
        observable.unsubscribe(&viewModel);
    });
    observable.subscribeAmpDisconnecting(&controller, record("controller"));
    observable.subscribeAmpDisconnecting(&viewModel, record("viewModel second"));

    observable.notifyAmpDisconnecting(true);
    observable.notifyAmpDisconnecting(false);

    EXPECT_THAT(seen, ElementsAre("viewModel first:true", "controller:true", "controller:false"));
}

// Repeats are filtered separately for each subscription. "early" sees false, true and false out of
// the five values. "late" joins before the fourth value and gets that true as its first, although
// it is a repeat for "early".
TEST_F(DeviceModelObservable, CommunicationTimeoutPassesEachSubscriptionOnlyChanges)
{
    const std::vector<bool> published { false, false, true, true, false };
    for (std::size_t i = 0; i < published.size(); ++i) {
        if (i == 0)
            observable.subscribeCommunicationTimeout(&viewModel, record("early"));
        // Subscribing just before a repeated value tells the two designs apart: with one filter
        // shared by all subscribers, "late:true" would be missing.
        if (i == 3)
            observable.subscribeCommunicationTimeout(&controller, record("late"));
        observable.notifyCommunicationTimeout(published[i]);
    }
    EXPECT_THAT(seen, ElementsAre("early:false", "early:true", "late:true", "early:false", "late:false"));

    // The other subjects of bool deliver every value.
    seen.clear();
    observable.subscribeIsAmpTalking(&viewModel, record("talking"));
    observable.notifyIsAmpTalking(true);
    observable.notifyIsAmpTalking(true);
    EXPECT_THAT(seen, ElementsAre("talking:true", "talking:true"));
}

// The parameter pointer is null here and is passed on as it is, so a subscriber must not rely on
// the observable to check it. The flag arrives with each update unchanged.
TEST_F(DeviceModelObservable, ParameterUpdatesCarryTheirFlagToEverySubscriber)
{
    std::vector<bool> flags;
    observable.subscribeParameterChanged(
        &controller, [&](const qoru::vael::model::ParameterModelUpdate& update) {
            flags.push_back(update.updateControl);
            EXPECT_EQ(update.parameter, nullptr);
        });
    observable.notifyParamterChanged({ nullptr, true });
    observable.notifyParamterChanged({ nullptr, false });
    EXPECT_THAT(flags, ElementsAre(true, false));
}

// The one call is the gain's initial value; the talking subject has none to deliver. Destruction
// must add no further call, as the objects a callback refers to may already be gone by then.
TEST(DeviceModelObservableLifetime, DestroyingTheObservableCallsNoCallback)
{
    int calls = 0;
    int token = 0;
    auto observable = std::make_unique<VaelDeviceModelObservable>();
    observable->subscribeIsAmpTalking(&token, [&](bool) { ++calls; });
    observable->subscribeUsbGain(&token, [&](float) { ++calls; });
    EXPECT_EQ(calls, 1);
    observable.reset();
    EXPECT_EQ(calls, 1);
}

// A view model's destructor unsubscribes on the message thread while the device model's thread is
// inside one of its callbacks, and that callback subscribes again through the same registry. The
// unsubscribe must neither deadlock with it nor return before the callback has finished.
TEST(DeviceModelObservableThreads, UnsubscribeWaitsForACallbackThatUsesTheRegistry)
{
    // The helper has a token of its own, so that ending the view model's token does not also end
    // the subscription made inside the callback.
    VaelDeviceModelObservable observable;
    int viewModel = 0;
    int helper = 0;
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool unsubscribing = false;
    std::atomic<bool> finished { false };
    observable.subscribeUnsupportedMessage(&viewModel, [&](int) {
        {
            // The callback reports that it has begun and then waits until the other thread is
            // about to unsubscribe. The inner scope releases the mutex before the registry is
            // used, so this lock plays no part in what is tested.
            std::unique_lock lock(mutex);
            entered = true;
            changed.notify_all();
            changed.wait(lock, [&] { return unsubscribing; });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // widen the window
        // This needs the registry while the other thread is inside unsubscribe. If unsubscribe
        // kept the registry locked while waiting for the callback, both threads would stand still
        // here.
        observable.subscribeIsAuditioning(&helper, [](bool) {});
        finished = true;
    });

    std::thread deviceModel([&] { observable.notifyUnsupportedMessage(5); });
    {
        std::unique_lock lock(mutex);
        // Without this wait the unsubscribe could come before the delivery; the callback would
        // then not run and the flag checked below would stay false.
        changed.wait(lock, [&] { return entered; });
        unsubscribing = true;
        changed.notify_all();
    }
    observable.unsubscribe(&viewModel);
    // Must stand before the join. After the join the callback would have finished in any case, and
    // an unsubscribe that returned too early would go unnoticed.
    EXPECT_TRUE(finished.load());
    deviceModel.join();
    observable.unsubscribeAll();
}

} // namespace
