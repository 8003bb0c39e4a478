// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/components/TalsenComponent.h"
#include "toolkit/controls/DrawableButton.h"
#include "toolkit/controls/DrawableComponent.h"
#include "toolkit/property/Bindings.h"
#include "toolkit/property/Property.h"
#include "toolkit/signal/Signal.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace qoru::vael::ui {

// One row of a settings group: a title, an optional subtitle under it, a 24 x 24 icon at the right
// end (launch or arrow) and an optional action button in its place ("Rescan", "Activate", "Sign
// Out"). The first row of a group has a full top border, the last a full bottom border; the rows
// between are divided by a faint line. Owners set the properties after construction; the row
// follows every change at once. Message thread only.
class SettingsRow : public TalsenComponent {
public:
    SettingsRow(const std::string& title, const std::string& subtitle);
    ~SettingsRow() override;

    // The row opens its group: a 1-point top border.
    Property<bool> isFirstRow;
    // The row closes its group: a 1-point bottom border and no separator line.
    Property<bool> isLastRow;
    Property<bool> subtitleVisible;
    Property<std::string> subtitle;
    Property<bool> iconVisible { true };
    Property<bool> buttonVisible;
    Property<std::string> buttonText;
    // The action button was clicked.
    Signal<void()> buttonClicked;

    // The icon shows this drawable.
    void setIcon(std::unique_ptr<juce::Drawable> drawable);

    // The title's baseline: 26 (moved by a larger title font) with the subtitle shown, else the
    // title is centred vertically. Derived rows align their own parts on it.
    int getTitleBaseline() const;
    // The subtitle's baseline: 42, moved by half the title font's extra ascent.
    int getSubtitleBaseline() const;

    // The base painting, then the separator line (unless isLastRow) along the bottom edge inside
    // the side borders.
    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::Label titleLabel;
    juce::Label subtitleLabel;
    DrawableComponent icon;
    DrawableButton button;

private:
    void updateBorder();

    Bindings bindings_;
};

} // namespace qoru::vael::ui
