// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/settings/panels/RestoreList.h"

#include "app/VaelAnalytics.h"
#include "toolkit/analytics/AnalyticsNames.h"
#include "toolkit/components/ExceptionMessage.h"
#include "toolkit/layout/Baseline.h"
#include "toolkit/property/Converters.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Settings.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

namespace qoru::vael::ui {

namespace {

// Loads backups page by page into a list whose last row, while more can follow, is a loading row.
// populateList() starts a load, appendList() asks the workflow for a page, and onPage() replaces
// the loading row with the answer. If more remain, tryToLoadMore() sends the next request once the
// new loading row is in view, prompted by scrolling or by the end of onPage(). generation_ ties an
// answer to its load, and morePending_ ensures that a next timestamp is requested only once.
constexpr int spinnerSize = 24;
constexpr int iconSize = 24;

// A row without a backup is what marks it as the loading row, both for drawing and for clicks.
std::shared_ptr<RestoreList::RowViewModel> loading_row()
{
    return std::make_shared<RestoreList::RowViewModel>();
}

} // namespace

RestoreList::BackupItemRow::BackupItemRow()
    : ListItem(spec::global::selected_font_color, spec::global::unselected_font_color)
{
    borderColour.set(spec::settings::row_border_color);
    border.set(juce::BorderSize<int>(0, 0, 1, 0));
    nameLabel.setFont(spec::settings::backup_row_font());
    nameLabel.setJustificationType(juce::Justification::centredLeft);
    nameLabel.setBorderSize({});
    nameLabel.setColour(juce::Label::textColourId, spec::settings::row_title_color);
    addChildComponent(nameLabel);
    addChildComponent(icon);
    addChildComponent(spinner);
    // The children were added hidden; this puts the row in its loading state before a first item
    // arrives.
    show(nullptr);
    bindings_.add(
        Binding(item.connect([this](const std::shared_ptr<RowViewModel>& object) { show(object); })));
}

RestoreList::BackupItemRow::~BackupItemRow() = default;

void RestoreList::BackupItemRow::show(const std::shared_ptr<RowViewModel>& object)
{
    // A null object is treated like the loading row. The label keeps its old text in that case,
    // which does no harm because it is hidden.
    const bool backup = object != nullptr && object->backup.has_value();
    nameLabel.setVisible(backup);
    icon.setVisible(backup);
    spinner.setVisible(!backup);
    if (backup) {
        const std::string& title = object->backup->title;
        nameLabel.setText(
            juce::String::fromUTF8(title.data(), static_cast<int>(title.size())), juce::dontSendNotification);
    }
}

void RestoreList::BackupItemRow::resized()
{
    TalsenComponent::resized();
    const int w = getWidth();
    const int h = getHeight();
    // The name starts at 16 and ends at 16 + (w - 62) = w - 46, exactly where the icon begins.
    layout_baseline(nameLabel, 26, 16, w - 62);
    icon.setBounds(w - 46, h / 2 - iconSize / 2, iconSize, iconSize);
    spinner.setBounds(w / 2 - spinnerSize / 2, h / 2 - spinnerSize / 2, spinnerSize, spinnerSize);
}

RestoreList::BackupItemListViewModel::BackupItemListViewModel(std::shared_ptr<juce::Drawable> arrow)
    : icon(std::move(arrow))
{
}

void RestoreList::BackupItemListViewModel::updateRowContent(
    int row, bool selected, BackupItemRow& item, std::shared_ptr<RowViewModel> object, bool)
{
    item.icon.drawable(icon);
    item.row.set(row);
    item.selected.set(selected);
    item.item.set(std::move(object));
}

void RestoreList::BackupItemListViewModel::listWasScrolled()
{
    scrolled();
}

RestoreList::RestoreList(Resources& resources, Restore& restore)
    : model(std::shared_ptr<juce::Drawable>(resources.getDrawableForKey(spec::settings::icon_right_caret)))
    , restore_(restore)
{
    setBorderedChild(&view);
    view.setColour(juce::ListBox::backgroundColourId, spec::settings::row_background_color);
    view.setRowHeight(rowHeight);
    view.setViewModel(&model);
    rowSelected_ = model.singleRowSelected.connect([this](int row, bool, bool) { rowClicked(row); });
    scrolled_ = model.scrolled.connect([this] { tryToLoadMore(); });
}

RestoreList::~RestoreList()
{
    // Ended first, so that an answer still on its way no longer reaches this object.
    liveness_.end();
    // The model is declared after the view and so destroyed before it; the view must not keep a
    // pointer to it.
    view.setViewModel(nullptr);
}

void RestoreList::rowClicked(int row)
{
    // Clearing the selection announces row -1, which must not clear it again.
    if (row < 0)
        return;
    const auto& rows = model.items();
    if (static_cast<std::size_t>(row) < rows.size() && rows[static_cast<std::size_t>(row)]->backup)
        backupSelected(*rows[static_cast<std::size_t>(row)]->backup);
    // Clearing the selection lets a second click on the same backup count as a new selection and
    // be reported again.
    model.selectSingleRow(-1, false);
}

void RestoreList::populateList()
{
    // Raised before the new request, so that answers still due for the old load no longer match in
    // onPage().
    ++generation_;
    hasBackups.set(false);
    // Keeps a scroll, or an attempt already posted, from requesting the old load's next page.
    morePending_ = false;
    model.setItems({ loading_row() });
    appendList(0);
}

void RestoreList::appendList(std::uint64_t timestamp)
{
    loading.set(true);
    // Copied into the callback, because generation_ itself may have moved on when the answer
    // comes.
    const std::uint64_t generation = generation_;
    using Callback = std::function<void(std::exception_ptr, std::vector<Restore::Item>, unsigned long long)>;
    restore_.getListOfBackups(timestamp,
        liveness_.guard(
            Callback([this, generation](std::exception_ptr error, std::vector<Restore::Item> items,
                         unsigned long long next) { onPage(generation, error, std::move(items), next); })));
}

void RestoreList::onPage(std::uint64_t generation, std::exception_ptr error, std::vector<Restore::Item> items,
    unsigned long long next)
{
    // A page of a load that populateList() has replaced since: its rows belong to a list that is
    // no longer shown.
    if (generation != generation_) {
        SPDLOG_DEBUG("Restore list: dropped a page of an earlier load");
        return;
    }
    std::vector<std::shared_ptr<RowViewModel>> rows = model.items();
    // The last row is the loading row here: populateList() puts one in, and a further page is
    // requested only after onPage() has added one.
    if (!rows.empty())
        rows.pop_back();
    if (error) {
        const std::string text = get_exception_message(error);
        analytics::VaelAnalytics::instance().track(analytics::error_restore_fetch, {});
        SPDLOG_ERROR("Restore List Fetch Failed: {}", text);
        morePending_ = false;
    } else {
        SPDLOG_INFO("Restore List succeeded: {} items. Next timestamp: {}", items.size(), next);
        for (auto& backup : items)
            rows.push_back(std::make_shared<RowViewModel>(RowViewModel { std::move(backup) }));
        // Looks at all rows so far, not just this page, so an empty later page does not turn the
        // flag back to false. It is set before loading goes false, so a listener to loading
        // already reads the new value.
        hasBackups.set(
            std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row->backup.has_value(); }));
        // A next timestamp of 0 means that this was the last page.
        if (next != 0) {
            rows.push_back(loading_row());
            nextTimestamp_ = next;
            morePending_ = true;
        } else {
            morePending_ = false;
        }
    }
    loading.set(false);
    model.setItems(std::move(rows), model.selection());
    if (morePending_)
        liveness_.post([this] { tryToLoadMore(); });
}

void RestoreList::tryToLoadMore()
{
    if (!morePending_ || model.getNumRows() == 0)
        return;
    const juce::Rectangle<int> last = view.getRowPosition(model.getNumRows() - 1, true);
    // The lower bound is inclusive. In an unscrolled view 440 high with rows of 44, ten backups
    // put the loading row at 440 and the page is requested; eleven put it at 484 and it waits for
    // a scroll.
    if (last.getY() < 0 || last.getY() > view.getHeight())
        return;
    // Cleared before the request, since further scrolling would otherwise ask for the same page
    // again.
    morePending_ = false;
    appendList(nextTimestamp_);
}

} // namespace qoru::vael::ui
