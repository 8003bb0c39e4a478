// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/list/IModelEditable.h"

namespace qoru::vael::ui {

IModelEditable::IModelEditable()
{
    // The property is a member, so the connection ends with the object.
    editMode.connect([this](const bool& editing) { editModeChanged(editing); });
}

} // namespace qoru::vael::ui
