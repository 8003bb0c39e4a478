// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the list view suites share: a model of text rows and a trace of what a model announces.
#include "toolkit/list/SimpleListViewModel.h"
#include "toolkit/signal/ScopedConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace qoru::vael::ui::testing {

// A list of the texts "Row 0", "Row 1", ...
class TextRows : public SimpleListViewModel<SimpleListItemObject> {
public:
    // The rows are set before anyone can connect to the model, so neither a list nor a trace
    // attached later hears this first fill.
    explicit TextRows(int count, juce::SparseSet<int> selection = {}) { fill(count, std::move(selection)); }

    void fill(int count, juce::SparseSet<int> selection = {})
    {
        std::vector<std::shared_ptr<SimpleListItemObject>> objects;
        for (int i = 0; i < count; ++i)
            objects.push_back(
                std::make_shared<SimpleListItemObject>(SimpleListItemObject { "Row " + std::to_string(i) }));
        setItems(std::move(objects), std::move(selection));
    }
};

// JUCE ranges are half open, so the last row shown is the end less one: ranges 2 to 3 and 5 to 7
// become {2,5-6}. An empty set gives {}, and a comma is put in once there is text before it.
inline std::string rows_text(const juce::SparseSet<int>& rows)
{
    std::string text;
    for (const auto& range : rows.getRanges())
        text += (text.empty() ? "" : ",") + std::to_string(range.getStart())
            + (range.getLength() > 1 ? "-" + std::to_string(range.getEnd() - 1) : "");
    return "{" + text + "}";
}

// Every announcement of a selection model, as text:
// "changed{2}:user:key single2:user:key refused3 activated2".
struct ModelTrace {
    // The handlers capture this, so a trace must stay where it was built for as long as its
    // connections live.
    explicit ModelTrace(SelectionViewModel& model)
    {
        connections.push_back(
            model.selectionChanged.connect([this](const juce::SparseSet<int>& rows, bool user, bool key) {
                add("changed" + rows_text(rows) + flags(user, key));
            }));
        connections.push_back(model.singleRowSelected.connect([this](int row, bool user, bool key) {
            add("single" + std::to_string(row) + flags(user, key));
        }));
        // Here a user's action is the unmarked case: a refusal of row 2 reads refused2 when the
        // user caused it and refused2:model otherwise, while flags names both sources.
        connections.push_back(model.selectionRefused.connect(
            [this](int row, bool user) { add("refused" + std::to_string(row) + (user ? "" : ":model")); }));
        connections.push_back(model.rowActivated.connect(
            [this](int row, bool user) { add("activated" + std::to_string(row) + (user ? "" : ":model")); }));
    }
    static std::string flags(bool user, bool key)
    {
        return std::string(user ? ":user" : ":model") + (key ? ":key" : "");
    }
    void add(const std::string& entry) { text += (text.empty() ? "" : " ") + entry; }

    std::string text;
    // Declared after text so that it is destroyed first, and no handler can append to a string
    // that is already gone.
    std::vector<ScopedConnection> connections;
};

} // namespace qoru::vael::ui::testing
