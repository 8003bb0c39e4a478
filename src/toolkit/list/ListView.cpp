// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/list/ListView.h"

#include "toolkit/font/FittedText.h"
#include "toolkit/font/Font.h"
#include "toolkit/list/DragImageLayout.h"
#include "toolkit/style/Global.h"

#include <cmath>
#include <utility>

namespace qoru::vael::ui {

namespace {

constexpr float rowOpacity = 0.75f;
constexpr float badgeOpacity = 0.85f;
constexpr int badgeSize = 20;
constexpr float badgeDiameter = static_cast<float>(badgeSize);
// The share of the ball's width a count may take: it keeps clear of the round edge.
constexpr float badgeTextShare = 0.75f;

bool never_intercept(const juce::KeyPress&)
{
    return false;
}

// The rows a list box can show of `rows`: negative rows dropped (the list box itself drops those
// past its end).
juce::SparseSet<int> showable(juce::SparseSet<int> rows)
{
    rows.removeRange({ std::numeric_limits<int>::min(), 0 });
    return rows;
}

// The scale of the display holding `area`; 1 without a display or with a display that reports
// no usable scale.
double display_scale(juce::Rectangle<int> area)
{
    const juce::Displays::Display* display
        = juce::Desktop::getInstance().getDisplays().getDisplayForRect(area);
    if (display == nullptr || !std::isfinite(display->scale) || display->scale <= 0.0)
        return 1.0;
    return display->scale;
}

// Lowers a model's keyboard flag when the selection made for a key is over, also by an exception.
class KeyboardSelection {
public:
    explicit KeyboardSelection(SelectionViewModel& model)
        : model_(model)
    {
        model_.setSelectionChangeIsFromKeyboard(true);
    }
    ~KeyboardSelection() { model_.setSelectionChangeIsFromKeyboard(false); }
    KeyboardSelection(const KeyboardSelection&) = delete;
    KeyboardSelection& operator=(const KeyboardSelection&) = delete;

private:
    SelectionViewModel& model_;
};

} // namespace

ListView::ListView()
    : juce::ListBox({}, nullptr)
    , interceptKeyPress(never_intercept)
{
    setRowHeight(defaultRowHeight);
}

ListView::~ListView()
{
    detachViewModel();
}

void ListView::setViewModel(juce::ListBoxModel* model)
{
    if (model == getModel())
        return;
    detachViewModel();
    setModel(model);
    attachViewModel(model);
}

void ListView::attachViewModel(juce::ListBoxModel* model)
{
    if (model == nullptr)
        return;
    if (auto* changing = dynamic_cast<IModelChanged*>(model))
        modelChanged_ = changing->modelChanged.connect([this] { modelChanged(); });
    if (auto* selection = dynamic_cast<SelectionViewModel*>(model)) {
        selectionModel_ = selection;
        selectionChangedInView_
            = selection->selectionChangedInView.connect([this] { listBoxSelectionChanged(); });
        selectionChanged_ = selection->selectionChanged.connect(
            [this](const juce::SparseSet<int>& rows, bool, bool) { showModelSelection(rows); });
        showModelSelection(selection->selection());
    }
}

void ListView::detachViewModel()
{
    modelChanged_.disconnect();
    selectionChangedInView_.disconnect();
    selectionChanged_.disconnect();
    selectionModel_ = nullptr;
}

void ListView::enableMultipleSelection(bool enabled)
{
    multipleSelection_ = enabled;
    setMultipleSelectionEnabled(enabled);
}

void ListView::setSelectionAndScroll(juce::SparseSet<int> rows, juce::NotificationType notification)
{
    setSelectedRows(rows, notification);
    if (rows.size() == 1)
        scrollToEnsureRowIsOnscreen(rows[0]);
}

void ListView::selectRowFromKeyboard(int row)
{
    SelectionViewModel* model = selectionModel_;
    if (model == nullptr) {
        selectRow(row, false, true);
        return;
    }
    if (!modelAccepts(SelectionViewModel::makeSingleRowSelection(row)))
        return;
    const juce::ScopedValueSetter<bool> approved(selectionApproved_, true);
    const KeyboardSelection fromKeyboard(*model);
    selectRow(row, false, true);
}

bool ListView::keyPressed(const juce::KeyPress& key)
{
    if (interceptKeyPress && interceptKeyPress(key))
        return true;
    const int last = getLastRowSelected();
    const bool extending = multipleSelection_ && last >= 0 && key.getModifiers().isShiftDown();
    const int rows = numRows();
    // The arrows are reported unconsumed, so the owners see them too.
    if (key.isKeyCode(juce::KeyPress::upKey)) {
        if (cyclesAround_ && !extending)
            selectRowFromKeyboard((last > 0 ? last : rows) - 1);
        return false;
    }
    if (key.isKeyCode(juce::KeyPress::downKey)) {
        if (cyclesAround_ && !extending && rows > 0)
            selectRowFromKeyboard((last + 1) % rows);
        return false;
    }
    if (key.isKeyCode(juce::KeyPress::returnKey))
        return juce::ListBox::keyPressed(key);
    return false;
}

void ListView::modelChanged()
{
    {
        // Rows that no longer exist leave the list box's selection here; that is not the user's
        // choice, and the model's own selection is shown below.
        const juce::ScopedValueSetter<bool> ignore(ignoreListBoxSelection_, true);
        updateContent();
    }
    if (selectionModel_ == nullptr)
        return;
    const juce::SparseSet<int>& wanted = selectionModel_->selection();
    juce::SparseSet<int> shown = showable(wanted);
    shown.removeRange({ numRows(), std::numeric_limits<int>::max() });
    if (getSelectedRows() != shown)
        showModelSelection(wanted);
}

void ListView::listBoxSelectionChanged()
{
    if (ignoreListBoxSelection_ || selectionModel_ == nullptr)
        return;
    juce::SparseSet<int> rows = getSelectedRows();
    if (!selectionApproved_ && !modelAccepts(rows)) {
        // Refused: the list box goes back to the model's selection, which stays as it was.
        setSelectedRows(showable(selectionModel_->selection()), juce::dontSendNotification);
        return;
    }
    selectionModel_->selection(std::move(rows));
}

void ListView::showModelSelection(const juce::SparseSet<int>& rows)
{
    const juce::SparseSet<int> shown = showable(rows);
    setSelectedRows(shown, juce::dontSendNotification);
    if (rows.size() == 1 && shown.size() == 1)
        scrollToEnsureRowIsOnscreen(shown[0]);
}

bool ListView::modelAccepts(const juce::SparseSet<int>& rows)
{
    if (selectionModel_ == nullptr)
        return true;
    const int count = numRows();
    for (const juce::Range<int>& range : rows.getRanges()) {
        for (int row = juce::jmax(0, range.getStart()); row < juce::jmin(count, range.getEnd()); ++row) {
            if (selectionModel_->selection().contains(row))
                continue;
            if (!selectionModel_->shouldSelectedRowsChange(row))
                return false;
        }
    }
    return true;
}

int ListView::numRows()
{
    juce::ListBoxModel* model = getModel();
    return model != nullptr ? model->getNumRows() : 0;
}

std::optional<juce::Point<int>> ListView::pointerPosition() const
{
    // Without a window there is no pointer over the list (and, headless, no window system to ask).
    if (getPeer() == nullptr)
        return std::nullopt;
    return getMouseXYRelative();
}

juce::ScaledImage ListView::createSnapshotOfRows(const juce::SparseSet<int>& rows, int& x, int& y)
{
    const int rowHeight = getRowHeight();
    const std::optional<juce::Point<int>> pointer = pointerPosition();
    const int pointerRow = pointer ? getRowContainingPosition(pointer->x, pointer->y) : -1;
    const int firstRow = getRowContainingPosition(0, getViewport()->getY());
    const juce::Range<int> visibleRows(firstRow, firstRow + getNumRowsOnScreen() + 2);
    const DragImageLayout layout = drag_image_layout(
        rows, visibleRows, pointerRow, [this](int row) { return getComponentForRowNumber(row) != nullptr; },
        getHeight() / rowHeight + 1);

    int width = layout.inset;
    int height = layout.inset;
    x = 0;
    y = 0;
    if (juce::Component* first = getComponentForRowNumber(firstRow)) {
        // The pointer may lie beside the rows; the stack then starts at the first visible row.
        juce::Component* anchor = getComponentForRowNumber(pointerRow);
        if (anchor == nullptr)
            anchor = first;
        const juce::Point<int> anchorTopLeft = getLocalPoint(anchor, juce::Point<int>());
        x = anchorTopLeft.x - layout.inset;
        y = anchorTopLeft.y - layout.rowsAbove * first->getHeight() - layout.inset;
        width = first->getWidth() + layout.inset;
        height = rowHeight * layout.stacked + layout.inset;
    }

    const double scale = display_scale(getScreenBounds());
    const int pixelWidth = juce::roundToInt(width * scale);
    const int pixelHeight = juce::roundToInt(height * scale);
    if (pixelWidth <= 0 || pixelHeight <= 0)
        return {}; // nothing to show: the drag container draws its own image
    juce::Image image(juce::Image::ARGB, pixelWidth, pixelHeight, true);
    juce::Graphics g(image);
    const auto pixelScale = static_cast<float>(scale);

    int drawn = 0;
    for (int row = visibleRows.getStart(); row < visibleRows.getEnd() && drawn < layout.stacked; ++row) {
        if (!rows.contains(row))
            continue;
        juce::Component* component = getComponentForRowNumber(row);
        if (component == nullptr)
            continue;
        const juce::Graphics::ScopedSaveState state(g);
        g.setOrigin(layout.inset, layout.inset + static_cast<int>(rowHeight * drawn * scale));
        if (g.reduceClipRegion(0, 0, juce::roundToInt(component->getWidth() * scale),
                juce::roundToInt(component->getHeight() * scale))) {
            g.beginTransparencyLayer(rowOpacity);
            g.fillAll(spec::global::selected_row_background);
            g.addTransform(juce::AffineTransform::scale(pixelScale));
            const bool wasUnclipped = component->isPaintingUnclipped();
            component->setPaintingIsUnclipped(true);
            component->paintEntireComponent(g, false);
            component->setPaintingIsUnclipped(wasUnclipped);
            g.endTransparencyLayer();
        }
        ++drawn;
    }

    if (layout.badgeCount > 0) {
        const juce::Graphics::ScopedSaveState state(g);
        g.beginTransparencyLayer(badgeOpacity);
        g.addTransform(juce::AffineTransform::scale(pixelScale));
        g.setColour(spec::global::bubble_ball_color);
        g.fillEllipse(0.0f, 0.0f, badgeDiameter, badgeDiameter);
        g.setColour(spec::global::selected_font_color);
        // Inside the ball with room around it: a count wider than that (two digits) is set smaller
        // evenly, never squeezed or cut.
        const juce::String count(layout.badgeCount);
        g.setFont(
            fitted_font(Font::defaultFont(layout.badgeFontSize), count, badgeDiameter * badgeTextShare));
        g.drawFittedText(
            count, juce::Rectangle<int>(badgeSize, badgeSize), juce::Justification::centred, 1, 1.0f);
        g.endTransparencyLayer();
    }
    return juce::ScaledImage(image, scale);
}

} // namespace qoru::vael::ui
