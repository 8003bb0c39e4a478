// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Restore.h"
#include "app/Settings.h"
#include "assets/Resources.h"
#include "dialogs/settings/SettingDetailHeader.h"
#include "toolkit/components/TalsenComponent.h"
#include "toolkit/controls/DrawableButton.h"
#include "toolkit/layout/LinearLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace qoru::vael::ui {

// The detail page of one cloud backup: its name in the header (with the back arrow), a picture
// and the name of its product family, when it was made, and RESTORE and DELETE. Each button asks
// for confirmation through the settings model's prompt; only the confirmation restores or deletes
// through the restore workflow. A backup of a family the editor does not know shows no picture and
// no product line (nothing of the backup shown before).
//
// Workflow, settings model and resources must outlive the page. Message thread only.
class RestoreDetail : public TalsenComponent {
public:
    RestoreDetail(Resources& resources, Settings& settings, Restore& restore);
    ~RestoreDetail() override;

    // Shows this backup.
    void show(const Restore::Item& item);
    // The header's click (the page's back action connects to it).
    ClickGesture& headerClicked() { return header.clicked(); }
    // The buttons' actions: each emits the settings model's prompt.
    void restore();
    void deleteBackup();

    // The confirmation text: prefix, the name in bold, suffix, on three centred lines.
    static juce::AttributedString bold_name_message(
        const std::string& prefix, const std::string& name, const std::string& suffix);

    const Restore::Item& backup() const { return backup_; }

    SettingDetailHeader header;
    juce::ImageComponent productImage;
    juce::Label productLabel;
    juce::Label createdLabel;
    DrawableButton restoreButton;
    DrawableButton deleteButton;
    LinearLayout outer { juce::FlexBox::Direction::column };
    TalsenComponent content;
    LinearLayout column { juce::FlexBox::Direction::column };

private:
    Resources& resources_;
    Settings& settings_;
    Restore& restore_;
    Restore::Item backup_;
};

} // namespace qoru::vael::ui
