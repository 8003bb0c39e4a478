// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AlsaAudioDeviceNames.h"
#include "platform/FixedAudioDeviceNames.h"
#include "platform/SoundDeviceMonitor.h"

#include <gtest/gtest.h>

namespace qoru::platform {
namespace {

// Covers the two sources of input device names, a settable fake and the one that asks ALSA, and
// the monitor that reports sound device changes through a callback.
TEST(AudioDeviceNames, TheFakeAnswersWhatItWasLastGiven)
{
    FixedAudioDeviceNames fake({ "Talsen VX USB Audio Streaming, USB Audio" });
    const AudioDeviceNames& names = fake;
    EXPECT_EQ(
        names.inputDeviceNames(), std::vector<std::string> { "Talsen VX USB Audio Streaming, USB Audio" });
    fake.setNames({});
    EXPECT_TRUE(names.inputDeviceNames().empty());
}

TEST(AudioDeviceNames, AlsaListsEachCaptureDeviceOfACardByCardAndDeviceName)
{
    // Sound cards are machine-dependent (there are none in a container); the names' form is not.
    for (const std::string& name : AlsaAudioDeviceNames().inputDeviceNames()) {
        // On a machine without capture devices the loop has no rounds and the test passes.
        EXPECT_NE(name.find(", "), std::string::npos) << name;
    }
}

TEST(SoundDeviceMonitor, ReportsNothingWhileNothingChanges)
{
    int changes = 0;
    SoundDeviceMonitor monitor([&] { ++changes; });
    // Called with no device change pending, so it must return without running the callback.
    monitor.dispatch();
    EXPECT_EQ(changes, 0);
}

} // namespace
} // namespace qoru::platform
