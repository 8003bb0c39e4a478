// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/components/TalsenComponent.h"
#include "toolkit/controls/DrawableButton.h"
#include "toolkit/layout/LinearLayout.h"
#include "views/empty/WebPageLink.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qoru::vael::ui {

class Resources;

// What the editor area shows while no amplifier is connected: "No Device Connected.", a picture of
// the USB connection, the instruction with a "Need Help?" link to the support page, and a Rescan
// button. A column 463 points high, as wide as the container and centred in it (a lower container
// cuts its top and bottom rows equally). Transparent background. Message thread only.
class NoAmpContainer : public TalsenComponent {
public:
    // What the container's two controls do. App provides them.
    struct Actions {
        // Searches for amplifiers again (App::scanForDevices); its result is not used.
        std::function<void()> scanForDevices;
        // Opens a page in the desktop's browser; the result of the launch is not used.
        std::function<void(const juce::URL&)> openPage;
        // The maker's web site ("https://host"), where the support page lives.
        juce::String site;
    };

    // Takes the picture and the Rescan icon from `resources` (nothing of it is kept).
    NoAmpContainer(const Resources& resources, Actions actions);
    ~NoAmpContainer() override;

    // The column: full width, 463 high, centred.
    void resized() override;

    // The column's height.
    static constexpr int columnHeight = 463;

    const juce::Label& title() const noexcept { return title_; }
    const juce::Label& instruction() const noexcept { return instruction_; }
    WebPageLink& helpLink() noexcept { return helpLink_; }
    DrawableButton& rescanButton() noexcept { return rescan_; }
    const juce::ImageComponent& picture() const noexcept { return picture_; }

private:
    Actions actions_;
    LinearLayout column_ { juce::FlexBox::Direction::column };
    juce::Label title_;
    LinearLayout helpRow_ { juce::FlexBox::Direction::row };
    juce::Label instruction_;
    WebPageLink helpLink_;
    juce::ImageComponent picture_;
    LinearLayout rescanRow_ { juce::FlexBox::Direction::row };
    DrawableButton rescan_;
};

} // namespace qoru::vael::ui
