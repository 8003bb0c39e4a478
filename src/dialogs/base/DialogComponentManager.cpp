// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/base/DialogComponentManager.h"

#include "toolkit/components/PopupItemComponent.h"

#include <utility>

namespace qoru::vael::ui {

namespace {

// Shows one dialog at a time over a dimming overlay, or a popup menu, and delivers the outcome
// later through callbacks. A dialog goes onto the overlay, enters its modal state and gets the
// focus; when it ends, its callback runs first, and the overlay is then hidden if that was asked
// for and nothing newer was shown. Such callbacks can run after the manager is gone, so they ask
// the liveness poster first. `current` is the dialog shown last and can outlast its modal state.
constexpr int popupDrop = 5;

// The first text field inside `component`, depth first, that is showing and can take the focus.
juce::TextEditor* first_text_field(juce::Component& component)
{
    // A child's own subtree is searched before its next sibling, so the first field in child order
    // wins.
    for (auto* child : component.getChildren()) {
        if (auto* field = dynamic_cast<juce::TextEditor*>(child);
            field != nullptr && field->isShowing() && field->isEnabled() && field->getWantsKeyboardFocus())
            return field;
        if (auto* inside = first_text_field(*child))
            return inside;
    }
    return nullptr;
}

} // namespace

DialogComponentManager::DialogComponentManager() = default;

DialogComponentManager::~DialogComponentManager()
{
    // Comes before the exit below, so that the dialog's callback finds the manager gone and does
    // nothing.
    liveness_.end();
    // A dialog left modal would keep blocking the window; its result is dropped with the rest.
    blur.modalComponentExitModalState();
}

void DialogComponentManager::showDialog(
    std::shared_ptr<DialogComponent> dialog, Callback callback, bool hideWhenDone)
{
    // A null dialog changes nothing: one already on the overlay stays.
    if (dialog == nullptr)
        return;
    juce::PopupMenu::dismissAllActiveMenus();
    // The dialog on the overlay, if any, is replaced and ends without a button.
    blur.modalComponentExitModalState();
    blur.show(nullptr, dialog, true, true);
    current = dialog;
    // Tells two showings of the same dialog object apart. If showing 1 reports its end after
    // showing 2 has begun, `current` still matches but 1 is not 2, and the overlay stays.
    const std::uint64_t showing = ++showings_;
    // Taken before `dialog` is moved into the callback below, after which the pointer is empty.
    DialogComponent& shown = *dialog;
    // True brings the dialog to the front and gives it the focus; the false at the end keeps JUCE
    // from deleting a dialog that shared pointers own.
    shown.enterModalState(true,
        juce::ModalCallbackFunction::create(
            [this, alive = liveness_.poster(), showing, hideWhenDone, callback = std::move(callback),
                dialog = std::move(dialog)](int result) {
                if (!alive.alive())
                    return;
                // The callback receives the dialog too, so it can still read its fields after
                // another one has taken its place.
                if (callback)
                    callback(result, dialog);
                // The callback may have shown the next dialog, or ended the manager's owner.
                if (alive.alive() && hideWhenDone && current == dialog && showings_ == showing)
                    hideOverlay();
            }),
        false);
    // Runs once the dialog is on the overlay, because first_text_field() skips fields that are not
    // showing.
    focusInto(shown);
}

void DialogComponentManager::focusInto(DialogComponent& dialog)
{
    if (auto* field = first_text_field(dialog))
        field->grabKeyboardFocus();
    else
        dialog.grabKeyboardFocus();
}

DialogComponentManager::FocusKeeper::FocusKeeper(DialogComponentManager& manager)
    : manager_(manager)
{
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

DialogComponentManager::FocusKeeper::~FocusKeeper()
{
    // The desktop keeps a plain pointer to the listener, so it must be removed before this object
    // goes.
    juce::Desktop::getInstance().removeFocusChangeListener(this);
}

void DialogComponentManager::FocusKeeper::globalFocusChanged(juce::Component* focused)
{
    const auto& dialog = manager_.current;
    // Null means that no component has the focus now, which is left alone. The modal check is
    // needed because `current` may already have ended.
    if (focused == nullptr || dialog == nullptr || !dialog->isCurrentlyModal())
        return;
    // Only a focus that went behind the dialog, in the dialog's own window.
    if (focused == dialog.get() || dialog->isParentOf(focused)
        || focused->getTopLevelComponent() != dialog->getTopLevelComponent())
        return;
    // This changes the focus and so calls this method again, but with a component of the dialog,
    // which returns above.
    focusInto(*dialog);
}

void DialogComponentManager::exitModal()
{
    blur.modalComponentExitModalState();
    // Hides at once instead of waiting for the callback, so a dialog shown with `hideWhenDone`
    // false goes too.
    hideOverlay();
}

void DialogComponentManager::clearModal(int flags)
{
    // One shared bit is enough: a dialog with flags 2 + 4 = 6 closes on 4 but stays on 1.
    if (current != nullptr && (current->clearsOn() & flags) != 0)
        exitModal();
}

void DialogComponentManager::showPopupMenu(juce::Component& anchor, std::vector<PopupMenuItem> items)
{
    menu = juce::PopupMenu();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const PopupMenuItem& entry = items[i];
        auto row = std::make_unique<PopupItemComponent>(entry.title, i == 0);
        if (entry.info.has_value())
            row->setInfo(*entry.info);
        row->setEnabled(entry.enabled);
        juce::PopupMenu::Item item;
        // Ids start at 1 because the menu reports 0 when it is dismissed without a choice;
        // runPopupChoice() takes the 1 off again.
        item.itemID = static_cast<int>(i) + 1;
        item.isEnabled = entry.enabled;
        // The item holds a reference-counted pointer to its component and takes over the ownership
        // released here.
        item.customComponent = row.release();
        menu.addItem(std::move(item));
    }
    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth(popupMinimumWidth)
                             .withMaximumNumColumns(1)
                             .withStandardItemHeight(popupItemHeight)
                             .withTargetScreenArea(popupTargetArea(anchor.getScreenBounds()));
    // The menu answers after this method has returned, so the callback owns the items.
    menu.showMenuAsync(options, [alive = liveness_.poster(), items = std::move(items)](int result) {
        if (alive.alive())
            runPopupChoice(items, result);
    });
    // With no current dialog, clearModal() does nothing and the focus keeper leaves the focus
    // alone.
    current.reset();
}

void DialogComponentManager::showDim()
{
    blur.show(nullptr, nullptr, true, false);
    current.reset();
}

juce::Rectangle<int> DialogComponentManager::popupTargetArea(juce::Rectangle<int> anchorScreenBounds)
{
    // Lines up the right edges: if the minimum width were 200, an anchor at x 500 and 40 wide
    // would move to 340, and a menu of 200 from there ends at 540, as the anchor does.
    return anchorScreenBounds.translated(anchorScreenBounds.getWidth() - popupMinimumWidth, popupDrop);
}

void DialogComponentManager::runPopupChoice(const std::vector<PopupMenuItem>& items, int result)
{
    // Covers 0, for a dismissed menu, and ids past the end, before the result is used as an index.
    if (result < 1 || static_cast<std::size_t>(result) > items.size())
        return;
    const PopupMenuItem& item = items[static_cast<std::size_t>(result) - 1];
    // An entry without an action can be chosen and then simply does nothing.
    if (item.enabled && item.action)
        item.action();
}

void DialogComponentManager::hideOverlay()
{
    blur.show(nullptr, nullptr, false, false);
    // Called after the overlay has been told to hide, and skipped when no handler is set.
    if (overlayHidden)
        overlayHidden();
}

} // namespace qoru::vael::ui
