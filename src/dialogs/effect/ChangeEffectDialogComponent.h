// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/Resources.h"
#include "dialogs/base/DialogComponent.h"
#include "dialogs/effect/EffectItem.h"
#include "toolkit/list/ListView.h"
#include "toolkit/signal/ScopedConnection.h"
#include "toolkit/timing/DelayedExecute.h"
#include "views/lists/SwapListViewModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <string>
#include <vector>

namespace qoru::vael::ui {

// The chooser of the amplifier or effect model of one node, 448 x 703: the candidate models in a
// list with the node's current one preselected. Picking a row applies that model at once, so the
// amplifier already plays it while the dialog is open: a mouse pick right away, a keyboard pick
// 250 ms after the last arrow key (moving through the list applies only the row the user stops
// on). The preselection applies nothing.
//
// Buttons: "Done" (101, also Return; also Escape when not swapping, since the new preset's
// amplifier cannot be left unchosen) and, when swapping, "Cancel" (100, also Escape), on which the
// caller goes back to the state before the dialog.
//
// Header: "SWAP AMP" for the amplifier node, the node category's display name in capitals for an
// effect, "NEW PRESET" when not swapping. Message thread only; ending the dialog (by any result,
// also when it is replaced or closed by the manager) or destroying it drops a keyboard pick still
// waiting.
class ChangeEffectDialogComponent : public DialogComponent {
public:
    // The delay of a keyboard pick.
    static constexpr std::chrono::milliseconds keyboardDelay { 250 };

    ChangeEffectDialogComponent(std::vector<EffectItem> candidates, Resources& resources,
        const std::string& categoryName, bool swapping);
    ~ChangeEffectDialogComponent() override;

    // Builds the list: every candidate's row, the current model selected, the pick handler, the
    // list's bounds (the constructor already has).
    void initializeListView(Resources& resources);
    // Adds "Done" and, when swapping, "Cancel" (the constructor already has).
    void initializeButtons(bool swapping);

    // The header text for a category display name.
    static std::string headerText(const std::string& categoryName, bool swapping);

    juce::Label messageLabel;
    ListView listView;
    SwapListViewModel swapList;
    std::vector<EffectItem> items;
    DelayedExecute delayedAction;

private:
    void picked(int row, bool fromKeyboard);

    ScopedConnection picks_;
};

} // namespace qoru::vael::ui
