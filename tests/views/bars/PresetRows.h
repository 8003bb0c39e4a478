// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A preset list for the row tests and sheets: the application's preset list model with one row
// object per name, whose rows are the views' preset rows and, like the amplifier's list, can be
// cleared and reordered while the edit mode is on.
#include "app/PresetListViewModel.h"
#include "views/lists/PresetListItemView.h"

#include <memory>
#include <string>
#include <vector>

namespace qoru::vael::ui::testing {

class PresetRows : public PresetListViewModel {
public:
    PresetRows(Resources& resources, const std::vector<std::string>& names)
        : PresetListViewModel([] { return std::make_unique<PresetListItemView>(); })
    {
        std::vector<std::shared_ptr<PresetListItemObject>> objects;
        for (const auto& name : names)
            objects.push_back(std::make_shared<PresetListItemObject>(resources, name));
        setItems(std::move(objects));
    }

    bool canDeleteRow(int) override { return true; }
    bool canReorderRow(int) override { return true; }
};

} // namespace qoru::vael::ui::testing
