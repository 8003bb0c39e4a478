// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Liveness.h"
#include "dialogs/base/DialogComponent.h"
#include "dialogs/base/PopupMenuItem.h"
#include "toolkit/components/BlurComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qoru::vael::ui {

// Shows the editor's dialogs, one at a time, modally over the dimming overlay, and its popup
// menus. The root component owns one manager and adds modalComponent() as a hidden child covering
// its whole area, kept in front.
//
// - showDialog puts a dialog on the overlay (fading the overlay in when it was hidden) and makes
//   it modal with the keyboard focus: in its first text field when it has one. While it is modal
//   the focus stays in it: when the window gets the focus back (from the window manager, after a
//   popup menu) the framework would hand it to the component that had it before, behind the dialog,
//   where every key is lost; it goes back into the dialog instead. When the dialog's modal state
//   ends, its result reaches the callback exactly once, later on the message thread, together with
//   the dialog (which lives at least until then).
// - Showing a dialog while another is up replaces it without a fade: the replaced one ends with 0
//   and the overlay stays up.
// - The overlay goes when a dialog shown with hideWhenDone ends while it is still the current one,
//   on exitModal, and on a clearModal whose flags the current dialog carries. Flows whose callback
//   goes on with another dialog pass hideWhenDone = false and end with that dialog or exitModal.
// - Results still pending when the manager is destroyed are dropped: their callbacks are not
//   called (whoever showed the dialog owns the manager and is going too).
//
// Message thread only; isShowing() may be polled by timers there.
class DialogComponentManager {
public:
    using Callback = std::function<void(int result, std::shared_ptr<DialogComponent> dialog)>;

    DialogComponentManager();
    virtual ~DialogComponentManager();

    DialogComponentManager(const DialogComponentManager&) = delete;
    DialogComponentManager& operator=(const DialogComponentManager&) = delete;

    // Dismisses every open popup menu, shows `dialog` centred on the overlay with a drop shadow,
    // makes it the current dialog and modal. An empty pointer shows nothing and calls nothing.
    void showDialog(
        std::shared_ptr<DialogComponent> dialog, Callback callback = {}, bool hideWhenDone = true);
    // Ends the dialog on the overlay with 0 and hides the overlay (200 ms fade). The current
    // dialog stays current.
    void exitModal();
    // exitModal() when the current dialog's ClearsOn flags share a bit with `flags`; otherwise
    // nothing.
    void clearModal(int flags);
    // Whether the overlay is showing (or fading in).
    bool isShowing() const { return blur.isShowing(); }
    // The overlay, for the owner to add as its child.
    juce::Component* modalComponent() { return &blur; }
    // The dialog last shown by showDialog; empty at start and after showPopupMenu or showDim.
    const std::shared_ptr<DialogComponent>& currentDialog() const { return current; }

    // Shows `items` as a popup menu at `anchor` (see popupTargetArea), one row per item, the
    // first without the line above it. Choosing an enabled item runs its action; dismissing the
    // menu runs nothing. The current dialog is forgotten: clearModal closes nothing until the next
    // showDialog.
    void showPopupMenu(juce::Component& anchor, std::vector<PopupMenuItem> items);
    // Shows the overlay without a dialog and forgets the current dialog.
    void showDim();

    // The menu's target area for an anchor with these screen bounds: moved right by (anchor
    // width - 180) and down by 5, so a menu of the minimum width 180 ends at the anchor's right
    // edge.
    static juce::Rectangle<int> popupTargetArea(juce::Rectangle<int> anchorScreenBounds);
    // Runs the action of item result - 1 when 1 <= result <= the item count and the item is
    // enabled; anything else (0: dismissed) runs nothing.
    static void runPopupChoice(const std::vector<PopupMenuItem>& items, int result);

    static constexpr int popupMinimumWidth = 180;
    static constexpr int popupItemHeight = 44;

    // Called each time the overlay is asked to hide (a dialog shown with hideWhenDone ended while
    // current, exitModal, a matching clearModal), after the request: the owner may bring back what
    // waited until nothing is in front. Not called while the manager is being destroyed.
    std::function<void()> overlayHidden;

private:
    // Keeps the keyboard focus in the current dialog while it is modal.
    class FocusKeeper : public juce::FocusChangeListener {
    public:
        explicit FocusKeeper(DialogComponentManager& manager);
        ~FocusKeeper() override;
        void globalFocusChanged(juce::Component* focused) override;

    private:
        DialogComponentManager& manager_;
    };

    void hideOverlay();
    // The focus into `dialog`: its first text field that can take it, else the dialog's own choice.
    static void focusInto(DialogComponent& dialog);

    BlurComponent blur;
    juce::PopupMenu menu;
    std::shared_ptr<DialogComponent> current;
    // Counts the showings, so the end of a dialog's earlier showing never hides a later one of the
    // same dialog.
    std::uint64_t showings_ = 0;
    // Results and menu choices arriving after the manager has gone are dropped.
    Liveness liveness_;
    FocusKeeper focusKeeper_ { *this };
};

} // namespace qoru::vael::ui
