// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupParts.h"

#include "assets/KnobSequenceLoader.h"
#include "assets/Resources.h"
#include "assets/ZELTExtensionManager.h"
#include "model/EmbeddedDeviceData.h"
#include "model/FactoryPresetsModel.h"
#include "model/NodeModelFactory.h"
#include "model/ProductProfileModel.h"
#include "model/SignalChainModel.h"
#include "model/ZELTCache.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace qoru::bench {

namespace {

using Clock = std::chrono::steady_clock;
using qoru::vael::interface::Device;

// Runs `step` at once on the calling thread and prints its line in the form that `startup()`
// scans. The parent reads the name up to the first `=` and at most 255 characters, so a name must
// hold no `=`. A step that throws prints no line, and the exception ends the whole run.
template <typename Step> void part(const char* name, bool counted, Step&& step)
{
    const auto start = Clock::now();
    step();
    // Taken before the printing, so the cost of the output is not charged to the part.
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("part %s = %.3f %d\n", name, elapsed, counted ? 1 : 0);
    // Stdout is a pipe to the parent and so fully buffered; flushing keeps this line even if a
    // later part crashes.
    std::fflush(stdout);
}

/// Touches a picture's pixels, which makes a picture that waits for its first use decode.
int touch(const juce::Image& image)
{
    return image.isValid() ? static_cast<int>(image.getPixelAt(0, 0).getAlpha()) : 0;
}

} // namespace

int runStartupParts()
{
    // `main` branches here before setting its own log level, so the child has to set it itself.
    spdlog::set_level(spdlog::level::warn);
    try {
        // Declared outside the parts because later ones use them: the layouts are built from
        // `*resources`, so the resource table must come first.
        std::unique_ptr<vael::ui::Resources> resources;
        std::unique_ptr<vael::ui::ZELTExtensionManager> layouts;
        part(
            "resource table (Resources)", true, [&] { resources = std::make_unique<vael::ui::Resources>(); });
        part("module layouts (ZELTExtensionManager)", true, [&] {
            layouts = std::make_unique<vael::ui::ZELTExtensionManager>(
                *resources, [] { return Device::BrantorVX; });
        });
        part("unit definitions (ZELTCache)", true, [] { (void)vael::model::ZELTCache::instance(); });
        // The models are locals of the step, so their destruction is timed too.
        part("product profiles of both families", true, [] {
            const vael::model::ProductProfileModel brantor { std::string(qoru::pp::vx::PP_BrantorVX) };
            const vael::model::ProductProfileModel dravik { std::string(qoru::pp::vx::PP_DravikVX) };
        });
        part("empty presets of both families", true, [] {
            const vael::model::SignalChainModel brantor(
                nlohmann::json::parse(qoru::presets::vx::brantor::EmptyPreset), Device::BrantorVX);
            const vael::model::SignalChainModel dravik(
                nlohmann::json::parse(qoru::presets::vx::dravik::EmptyPreset), Device::DravikVX);
        });
        // Passed as not counted: the parent lists its median but leaves it out of the total held
        // against the goal.
        part("factory presets of one family (off the connection path)", false,
            [] { (void)vael::model::FactoryPresetsModel::forFamily(Device::BrantorVX); });
        part("first use: one amplifier's pictures and knob frame", false, [&] {
            int sum = 0;
            if (const auto* amp = layouts->modelFor(Device::BrantorVX, "ZELT_PlaceholderAmp")) {
                sum += touch(amp->detailImage) + touch(amp->signalChainImage) + touch(amp->thumbnailImage);
                // The count is checked first because an empty sequence has no frame 0.
                if (amp->knobSequence && amp->knobSequence->count() > 0)
                    sum += touch(amp->knobSequence->imageAt(0)->first);
            }
            (void)sum;
        });
    } catch (const std::exception& e) {
        // The parent's pipe carries only stdout, so the message goes to stderr and the exit code 1
        // reports the failure through `pclose`.
        std::fprintf(stderr, "start-up failed: %s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace qoru::bench
