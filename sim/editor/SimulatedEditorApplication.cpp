// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/SimulatedEditorApplication.h"

#include "app/Firmware.h"
#include "device_types/DeviceSpecificModel.h"

#include <array>
#include <string_view>

namespace qoru::sim {

namespace {

// Runs the editor on a simulated rig, optionally with firmware bytes to offer. The factory
// create() takes no arguments, so prepare() leaves the rig and image in these two variables for it
// to pick up. createWindow() then hands the window callbacks that reach back into the rig and the
// application.
SimulatedRig* nextRig = nullptr;
std::vector<char> nextImage;

using vael::interface::DeviceSpecificModel;

// The embedded resource names of the four models' images.
const std::array<const char*, 4>& image_names()
{
    static const std::array<const char*, 4> names {
        vael::ui::Firmware::imageName(DeviceSpecificModel::BrantorVX25Update),
        vael::ui::Firmware::imageName(DeviceSpecificModel::BrantorVX40sUpdate),
        vael::ui::Firmware::imageName(DeviceSpecificModel::BrantorVX50Update),
        vael::ui::Firmware::imageName(DeviceSpecificModel::DravikVX25Update),
    };
    return names;
}

} // namespace

SimulatedEditorApplication::SimulatedEditorApplication(SimulatedRig& rig, std::vector<char> firmwareImage)
    : rig_(rig)
    , firmwareImage_(std::move(firmwareImage))
{
}

std::unique_ptr<TalsenStandaloneWindow> SimulatedEditorApplication::createWindow()
{
    vael::ui::App::Surroundings surroundings;
    surroundings.usbSources = [&rig = rig_] { return rig.usbEventSource(); };
    // Without an image the audio devices and firmware lookup keep their defaults.
    if (!firmwareImage_.empty()) {
        surroundings.audioDevices = &audioDevices_;
        surroundings.firmwareImages.names = image_names();
        surroundings.firmwareImages.getNamedResource = [this](const char* name, int& size) -> const char* {
            for (const char* known : image_names()) {
                // The null test comes first because a string_view cannot be built from a null
                // pointer.
                if (known != nullptr && std::string_view(known) == name) {
                    size = static_cast<int>(firmwareImage_.size());
                    // This points into the application's own vector, which must stay unchanged
                    // while the bytes are in use.
                    return firmwareImage_.data();
                }
            }
            size = 0;
            return nullptr;
        };
    }
    return windowOn(std::move(surroundings));
}

void SimulatedEditorApplication::prepare(SimulatedRig* rig, std::vector<char> firmwareImage)
{
    nextRig = rig;
    nextImage = std::move(firmwareImage);
}

juce::JUCEApplicationBase* SimulatedEditorApplication::create()
{
    // The image is moved out, so a second call without a new prepare() would get an empty one.
    // Without a rig there is no application.
    return nextRig != nullptr ? new SimulatedEditorApplication(*nextRig, std::move(nextImage)) : nullptr;
}

} // namespace qoru::sim
