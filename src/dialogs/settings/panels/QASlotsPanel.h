// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Settings.h"
#include "assets/Resources.h"
#include "dialogs/settings/SettingDetailHeader.h"
#include "toolkit/components/TalsenComponent.h"
#include "toolkit/controls/DrawableButton.h"
#include "toolkit/layout/LinearLayout.h"
#include "toolkit/signal/ScopedConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace qoru::vael::ui {

// The footswitch quick-access page of the settings view: under its header ("Footswitch Quick
// Access", the back arrow), the amplifier's quick-access slots in banks of four, each bank with
// its title ("Bank 1") and one row per slot with the slot's letter and a button naming the preset
// it recalls ("07: Name", empty when none). A click on a button asks the settings model to browse
// for that slot's preset; the page changes only when the amplifier reports its new slot list,
// which rebuilds every row. The header's click returns to the settings list.
//
// The settings model must outlive the page. Message thread only.
class QASlotsPanel : public TalsenComponent {
public:
    static constexpr int headerHeight = 65;
    static constexpr int bankHeaderHeight = 48;
    static constexpr int slotHeight = 74;

    class BankHeader : public TalsenComponent {
    public:
        explicit BankHeader(const std::string& title);
        void resized() override;

        juce::Label label;
    };

    class Slot : public TalsenComponent {
    public:
        Slot(std::size_t index, Settings& settings);
        void resized() override;

        juce::Label label;
        DrawableButton button;
    };

    QASlotsPanel(Settings& settings, Resources& resources);
    ~QASlotsPanel() override;

    // Builds the bank headers and slot rows afresh from the model's last slot report.
    void buildLayout();
    // Adds `component` to the page's column with `height` and keeps it.
    void addLayoutRow(std::unique_ptr<juce::Component> component, int height);

    // The rows now shown, bank headers and slots, in order.
    const std::vector<std::unique_ptr<juce::Component>>& shownRows() const { return rows; }
    // The height the header and the rows now shown take together.
    int contentHeight() const { return contentHeight_; }

    SettingDetailHeader header;
    LinearLayout layout { juce::FlexBox::Direction::column };

private:
    Settings& settings_;
    std::vector<std::unique_ptr<juce::Component>> rows;
    int contentHeight_ = headerHeight;
    ScopedConnection slotsChanged_;
    ScopedConnection headerClicked_;
};

} // namespace qoru::vael::ui
