// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Backup.h"
#include "app/Restore.h"
#include "app/Settings.h"
#include "assets/Resources.h"
#include "dialogs/settings/SettingDetailHeader.h"
#include "dialogs/settings/panels/RestoreDetail.h"
#include "dialogs/settings/panels/RestoreList.h"
#include "toolkit/components/SwappableComponent.h"
#include "toolkit/components/TalsenComponent.h"
#include "toolkit/controls/DrawableButton.h"
#include "toolkit/controls/Spinner.h"
#include "toolkit/layout/LinearLayout.h"
#include "toolkit/property/Bindings.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// The empty state of the backup list: the cloud picture, "Backup and Restore" and what a backup
// holds.
class NoBackups : public TalsenComponent {
public:
    explicit NoBackups(Resources& resources);

    juce::ImageComponent image;
    juce::Label headerLabel;
    juce::Label line1Label;
    juce::Label line2Label;
    LinearLayout layout { juce::FlexBox::Direction::column };
};

// A busy spinner, 60 x 60, centred on the row background.
class SpinnerPanel : public TalsenComponent {
public:
    SpinnerPanel();
    void resized() override;

    Spinner spinner;
};

// The backup and restore page of the settings view. Its list page holds the header ("Backup and
// Restore", the back arrow), the user's backups of the connected family (a spinner while the
// first page loads, the empty state when there is none) and the footer with "CREATE A BACKUP";
// choosing a backup opens its detail page (RestoreDetail).
//
// The page reloads its list each time the settings view opens it and after a successful backup
// or delete; it reopens on its list when the settings view goes back to its main list, after a
// successful restore, and after a successful delete while the detail page is still shown. The
// workflows do the work and the root component shows their dialogs; the page shows no error.
//
// Settings model, workflows and resources must outlive the page. Message thread only.
class BackupRestorePanel : public TalsenComponent {
public:
    enum class Mode { List = 0, Detail = 1 };
    enum class ListMode { Spinner = 0, NoBackups = 1, List = 2 };

    static constexpr int footerWidth = 682;
    static constexpr int footerHeight = 160;

    BackupRestorePanel(Settings& settings, Resources& resources, Backup& backup, Restore& restore);
    ~BackupRestorePanel() override;

    SettingDetailHeader header;
    SpinnerPanel spinner;
    RestoreList restoreList;
    NoBackups noBackups;
    SwappableComponent<ListMode> listSwitcher;
    TalsenComponent createFooter;
    DrawableButton createButton;
    LinearLayout listPage { juce::FlexBox::Direction::column };
    RestoreDetail restoreDetail;
    SwappableComponent<Mode> pageSwitcher;

private:
    void categoryChanged(Settings::Category category);
    void updateListMode();

    Settings& settings_;
    Bindings bindings_;
};

} // namespace qoru::vael::ui
