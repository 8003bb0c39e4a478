// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/list/IModelChanged.h"
#include "toolkit/list/IModelEditable.h"
#include "toolkit/list/SelectionViewModel.h"
#include "toolkit/property/Property.h"
#include "toolkit/signal/Signal.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace qoru::vael::ui {

// What ListViewModel needs of a row component: a framework component that follows the model's
// rowsSelectable through attach(signal, current value, clickable children). The toolkit's list
// rows (ListItem and the classes derived from it) are such components; a row contract of a higher
// layer may be an abstract class derived from one, its rows then made by a factory.
template <typename Row>
concept ListRowComponent = std::is_base_of_v<juce::Component, Row> && requires(
    Row& row, SignalSource<void(const bool&)>& signal, bool flag)
{
    row.attach(signal, flag, flag);
};

// A list model with row objects, row components and an edit mode: the model a ListView shows.
// A derived model supplies updateRowContent, which shows one row object in one row component.
//
// Rows are made by a row factory. A concrete default-constructible ItemComponent gets a factory
// that constructs one; any other component type (an abstract row contract whose rows a higher
// layer builds) takes the factory as a constructor argument:
//
//     class PresetRows : public ListViewModel<PresetListItemObject, PresetRow> {
//     public:
//         explicit PresetRows(RowFactory rows) : ListViewModel(std::move(rows)) { }
//         void updateRowContent(int row, bool selected, PresetRow& item,
//                               std::shared_ptr<PresetListItemObject> object, bool editing) override;
//     };
//     PresetRows model { [&resources] { return std::make_unique<ShownPresetRow>(resources); } };
//
// The list box owns and deletes the row components; each row holds its connection to
// rowsSelectable as a scoped connection, so a deleted row is never called. The model must outlive
// the list view that shows it. Message thread only; never locks.
template <typename ItemObject, typename ItemComponent>
class ListViewModel : public SelectionViewModel, public IModelChanged, public IModelEditable {
public:
    using Object = ItemObject;
    using Row = ItemComponent;
    // Makes one new row component; null makes no row (the list box shows none for that row).
    using RowFactory = std::function<std::unique_ptr<ItemComponent>()>;

    ListViewModel() requires(
        std::is_default_constructible_v<ItemComponent> && !std::is_abstract_v<ItemComponent>)
        : ListViewModel(RowFactory([] { return std::make_unique<ItemComponent>(); }))
    {
    }
    // An empty factory makes no rows.
    explicit ListViewModel(RowFactory rowFactory)
        : rowFactory_(std::move(rowFactory))
    {
    }

    // While true (the start value) rows let clicks through to the list box, so a click selects;
    // while false rows take clicks themselves. Every row made by this model follows it.
    Property<bool> rowsSelectable { true };

    // One row object per row, in row order.
    const std::vector<std::shared_ptr<ItemObject>>& items() const noexcept { return items_; }

    // Takes new row objects and a new selection without any selection hook or signal, then emits
    // modelChanged: the list view rebuilds its rows and shows this selection.
    void setItems(std::vector<std::shared_ptr<ItemObject>> items, juce::SparseSet<int> selection = {})
    {
        items_ = std::move(items);
        storeSelection(std::move(selection));
        modelChanged();
    }

    int getNumRows() override { return static_cast<int>(items_.size()); }
    // Rows paint themselves.
    void paintListBoxItem(int, juce::Graphics&, int, int, bool) override { }

    // The component for a row, or null. Takes ownership of `existing`: it is re-used when it is
    // an ItemComponent, deleted otherwise, and deleted for a row outside the items (negative
    // rows included). The component is filled through updateRowContent, with editing true only
    // when editMode is on and the row can be deleted or reordered (neither is asked otherwise).
    juce::Component* refreshComponentForRow(int row, bool isRowSelected, juce::Component* existing) override
    {
        std::unique_ptr<juce::Component> given(existing);
        if (row < 0 || row >= getNumRows())
            return nullptr;
        std::unique_ptr<ItemComponent> component;
        if (auto* reusable = dynamic_cast<ItemComponent*>(given.get())) {
            given.release();
            component.reset(reusable);
        } else {
            given.reset();
            component = createCellComponent();
            if (component == nullptr)
                return nullptr;
        }
        std::shared_ptr<ItemObject> object = items_[static_cast<std::size_t>(row)];
        const bool editing = editMode.value() && (canDeleteRow(row) || canReorderRow(row));
        updateRowContent(row, isRowSelected, *component, std::move(object), editing);
        return component.release();
    }

    bool canDeleteRow(int) override { return false; }
    bool canReorderRow(int) override { return false; }
    // Every visible row is refreshed with the new editing state.
    void editModeChanged(bool) override { modelChanged(); }

    // A new row from the factory, attached to rowsSelectable; null when the factory gives none.
    virtual std::unique_ptr<ItemComponent> createCellComponent()
    {
        static_assert(ListRowComponent<ItemComponent>,
            "a row is a juce::Component with attach(SignalSource<void(const bool&)>&, bool, bool)");
        std::unique_ptr<ItemComponent> component = rowFactory_ ? rowFactory_() : nullptr;
        if (component != nullptr)
            component->attach(rowsSelectable, rowsSelectable.value(), hasClickableChildren());
        return component;
    }

    // Shows `object` in `item`, the component of `row`.
    virtual void updateRowContent(
        int row, bool selected, ItemComponent& item, std::shared_ptr<ItemObject> object, bool editing)
        = 0;

    // True when rows pass clicks on to their own children (buttons, handles) also while
    // rowsSelectable is true.
    virtual bool hasClickableChildren() { return false; }

private:
    RowFactory rowFactory_;
    std::vector<std::shared_ptr<ItemObject>> items_;
};

} // namespace qoru::vael::ui
