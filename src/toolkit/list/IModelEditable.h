// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/property/Property.h"

namespace qoru::vael::ui {

// A list model with an edit mode (rows offer deleting or reordering while it is on). Every
// emission of editMode calls editModeChanged with the new value, for as long as the object
// lives. Message thread only.
class IModelEditable {
public:
    IModelEditable();
    virtual ~IModelEditable() = default;

    IModelEditable(const IModelEditable&) = delete;
    IModelEditable& operator=(const IModelEditable&) = delete;

    // False at start.
    Property<bool> editMode;

    virtual bool canDeleteRow(int row) = 0;
    virtual bool canReorderRow(int row) = 0;
    virtual void editModeChanged(bool editing) = 0;
};

} // namespace qoru::vael::ui
