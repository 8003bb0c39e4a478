// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Liveness.h"
#include "app/Restore.h"
#include "assets/Resources.h"
#include "toolkit/components/TalsenComponent.h"
#include "toolkit/controls/DrawableComponent.h"
#include "toolkit/controls/Spinner.h"
#include "toolkit/list/ListItem.h"
#include "toolkit/list/ListView.h"
#include "toolkit/list/ListViewModel.h"
#include "toolkit/property/Bindings.h"
#include "toolkit/property/Property.h"
#include "toolkit/signal/ScopedConnection.h"
#include "toolkit/signal/Signal.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace qoru::vael::ui {

// The user's cloud backups of the connected amplifier's family, a page at a time: while more
// pages exist the last row is a loading row with a spinner, and the next page is asked for as
// soon as that row is in view (also at once when a page does not fill the list). Clicking a
// backup reports it (backupSelected) and leaves no row selected; the loading row takes no choice.
//
// Each populateList() starts a new load: the list empties to one loading row and page 1 is asked
// for. A page of an earlier load that answers afterwards is dropped, so it never lands in the new
// list. A failed page is tracked ("Error - Restore Fetch") and logged; the rows loaded so far stay,
// the loading row goes and nothing more is asked for.
//
// The restore workflow must outlive the list; answers arriving after the list has gone are
// dropped. Message thread only.
class RestoreList : public TalsenComponent {
public:
    struct RowViewModel {
        // Empty for the loading row.
        std::optional<Restore::Item> backup;
    };

    class BackupItemRow : public ListItem {
    public:
        BackupItemRow();
        ~BackupItemRow() override;
        void resized() override;

        // The row object shown; null at start.
        Property<std::shared_ptr<RowViewModel>> item;
        juce::Label nameLabel;
        Spinner spinner;
        DrawableComponent icon;

    private:
        void show(const std::shared_ptr<RowViewModel>& object);

        Bindings bindings_;
    };

    class BackupItemListViewModel : public ListViewModel<RowViewModel, BackupItemRow> {
    public:
        explicit BackupItemListViewModel(std::shared_ptr<juce::Drawable> icon);

        void updateRowContent(int row, bool selected, BackupItemRow& item,
            std::shared_ptr<RowViewModel> object, bool editing) override;
        void listWasScrolled() override;

        Signal<void()> scrolled;
        std::shared_ptr<juce::Drawable> icon;
    };

    static constexpr int rowHeight = 44;

    RestoreList(Resources& resources, Restore& restore);
    ~RestoreList() override;

    // Empties the list and loads it again from its first page.
    void populateList();
    // Asks for the page after `timestamp` (0: the first page).
    void appendList(std::uint64_t timestamp);
    // Asks for the next page when one is waiting and the last row is in view.
    void tryToLoadMore();

    Signal<void(Restore::Item)> backupSelected;
    // A page is being asked for.
    Property<bool> loading;
    // The list holds at least one backup.
    Property<bool> hasBackups;

    ListView view;
    BackupItemListViewModel model;

private:
    void onPage(std::uint64_t generation, std::exception_ptr error, std::vector<Restore::Item> items,
        unsigned long long next);
    void rowClicked(int row);

    Restore& restore_;
    bool morePending_ = false;
    std::uint64_t nextTimestamp_ = 0;
    // Counts the loads; a page answers for the load that asked for it.
    std::uint64_t generation_ = 0;
    ScopedConnection rowSelected_;
    ScopedConnection scrolled_;
    Liveness liveness_;
};

} // namespace qoru::vael::ui
