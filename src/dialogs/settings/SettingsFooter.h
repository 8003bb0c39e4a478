// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/components/TalsenComponent.h"
#include "toolkit/controls/LinkButton.h"
#include "toolkit/layout/LinearLayout.h"
#include "toolkit/signal/Signal.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// The closing lines of the settings list and the about window, 13 points each, at the left:
// "<product> <version with build>", "Copyright © <year> <maker>", "All rights reserved." and the
// underlined "Licensing" link, which emits `licensingRequested` and does nothing else (the
// settings model's signal; the root component answers it with the licensing text). The signal
// must outlive the footer. Message thread only.
class SettingsFooter : public TalsenComponent {
public:
    explicit SettingsFooter(Signal<void()>& licensingRequested);
    ~SettingsFooter() override;

    // The lines' texts.
    static juce::String versionLine();
    static juce::String yearLine();

    juce::Label versionLabel;
    juce::Label yearLabel;
    juce::Label rightsLabel;
    LinkButton licensingLink;
    LinearLayout linkRow { juce::FlexBox::Direction::row };
    LinearLayout column { juce::FlexBox::Direction::column };
};

} // namespace qoru::vael::ui
