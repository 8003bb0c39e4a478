// SPDX-License-Identifier: GPL-3.0-or-later
// The preset actions of the root component and their dialogs: save, save as, rename, new,
// duplicate, paste, clear, save or discard, audition, change effect, quick-access slots, reorder.
#include "shell/root/RootLevelComponent.h"

#include "app/App.h"
#include "app/ConnectedFacade.h"
#include "app/Liveness.h"
#include "app/PresetBank.h"
#include "app/PresetClipboard.h"
#include "app/VaelAnalytics.h"
#include "base/LogEscape.h"
#include "device/VaelDeviceBase.h"
#include "device_types/CommandRefusal.h"
#include "dialogs/preset/AmpPresetSelectDialog.h"
#include "dialogs/preset/RenameDialogComponent.h"
#include "dialogs/preset/SaveAsDialogComponent.h"
#include "model/NodeModel.h"
#include "toolkit/analytics/AnalyticsNames.h"
#include "toolkit/style/Info.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <utility>

namespace qoru::vael::ui {

namespace {

using Result = DialogComponent::Action;

constexpr char pasteTitle[] = "Paste Preset";

// Call sites without details rely on the default, which sends the event with an empty property
// map.
void track(const char* event, const std::map<std::string, std::string>& properties = {})
{
    analytics::VaelAnalytics::instance().track(event, properties);
}

// Each flow asks for the device at the moment it acts, not when its dialog opens, because the
// connection can change while a dialog is up. Callers test the result and treat null as no device
// to act on; a non-null result keeps the device alive while they hold it.
std::shared_ptr<interface::VaelDeviceBase> facade_of(App& app)
{
    return connected_facade(app.connectionManager());
}

// What the user is told when a paste wrote fewer presets than the clipboard holds; empty when
// there is nothing to say.
std::string paste_shortfall(const PresetPasteResult& result, int totalSlots)
{
    using Outcome = PresetPasteResult::Outcome;
    // NoSlot has a fixed text; after it, every outcome but Truncated yields an empty string, which
    // pasteAt reads as nothing to tell.
    if (result.outcome == Outcome::NoSlot)
        return "Nothing was pasted: choose a slot of My Amp Presets to paste into.";
    if (result.outcome != Outcome::Truncated)
        return {};
    // Verb and noun follow the count. With leftOut 1 and totalSlots 10 the text is "1 preset did
    // not fit after slot 10 and was not pasted."; with leftOut 3 it begins "3 presets did not fit"
    // and ends "and were not pasted."
    const auto left = std::to_string(result.leftOut);
    return left + (result.leftOut == 1 ? " preset did" : " presets did") + " not fit after slot "
        + std::to_string(totalSlots) + (result.leftOut == 1 ? " and was" : " and were") + " not pasted.";
}

} // namespace

// A save whose acknowledgement a continuation waits for. It ends when the amplifier reports the
// preset clean (saved), refuses the save, or the connection goes (failed); the continuation runs
// only on success. Owned by the root; a later wait replaces it.
struct RootLevelComponent::PendingSave {
    // May be empty; it is tested before each call.
    std::function<void()> afterSave;
    // Marks the save command of this wait. A refusal carrying another origin belongs to some other
    // command and is ignored.
    std::uint64_t origin = interface::VaelDeviceBase::CommandOrigin::next();
    // Weak, so that waiting for an answer does not keep a device alive after the connection has
    // let it go.
    std::weak_ptr<interface::VaelDeviceBase> facade;
    std::vector<ScopedConnection> connections;
    // A refusal posted from the device thread runs only while this wait lives.
    Liveness liveness;

    // The body runs while the members still exist. Ending liveness first keeps an already posted
    // refusal from running against a wait that is gone. The unsubscription uses this object's
    // address, so subscribeCommandRefused must have been given the same pointer. If the device is
    // gone, lock() gives null and there is nothing to unsubscribe from.
    ~PendingSave()
    {
        liveness.end();
        if (const auto device = facade.lock())
            device->observable().unsubscribe(this);
    }
};

// --- Save ---

void RootLevelComponent::saveButtonHandler(juce::Component& anchor)
{
    // When the chain requires a new slot, a plain Save is no choice, so the menu is skipped and
    // save-as starts directly.
    auto& chain = app_.signalChain();
    if (chain.saveAsRequired.value())
        chain.startSaveAsToAmp();
    else
        showSavePopupMenu(anchor);
}

std::vector<PopupMenuItem> RootLevelComponent::savePopupItems()
{
    return {
        { "Save", [this] { saveCurrentToAmp(); }, spec::info::save_button_info, true },
        { "Save As", [this] { app_.signalChain().startSaveAsToAmp(); }, spec::info::save_as_button_info,
            true },
    };
}

std::vector<PopupMenuItem> RootLevelComponent::optionsPopupItems()
{
    // The inner lambda copies the id, since it runs after this function has returned. The false
    // argument makes the command manager run the command synchronously instead of posting it.
    const auto invoke = [this](CommandTable::Id id) {
        return [this, id] { app_.appCommandManager().invokeDirectly(id, false); };
    };
    // canClear is read once, while the list is built. The list must therefore be built afresh for
    // each showing, as showOptionsPopupMenu does, or Clear would keep an outdated state.
    return {
        { "Rename Preset", invoke(CommandTable::renamePreset), spec::info::rename_preset_info, true },
        { "Duplicate Preset to My Amp", invoke(CommandTable::duplicatePreset),
            spec::info::duplicate_preset_info, true },
        { "Clear Preset", invoke(CommandTable::clearPreset), spec::info::clear_preset_info,
            app_.signalChain().canClear.value() },
    };
}

void RootLevelComponent::showSavePopupMenu(juce::Component& anchor)
{
    dialogs_.showPopupMenu(anchor, savePopupItems());
}

void RootLevelComponent::showOptionsPopupMenu(juce::Component& anchor)
{
    dialogs_.showPopupMenu(anchor, optionsPopupItems());
}

void RootLevelComponent::saveCurrentToAmp()
{
    app_.signalChain().saveToAmp();
}

// --- Rename ---

void RootLevelComponent::renamePresetClicked()
{
    showRenameDialog();
}

void RootLevelComponent::showRenameDialog()
{
    // In this file, the present calls that pass false as last argument are those whose callbacks
    // end the modal themselves. A new branch in such a callback has to call endModal, or present
    // another dialog, when the dialog should go away.
    present(
        dialogFactory_.create(DialogFactory::Rename),
        [this](int result, std::shared_ptr<DialogComponent> dialog) {
            if (result == Result::Cancel) {
                endModal();
                return;
            }
            // Results other than Cancel and Confirm leave the dialog as it is.
            if (result != Result::Confirm)
                return;
            // The cast gives null for another dialog type, so both it and the facade are tested.
            // Without either, Confirm still closes the dialog, but nothing is renamed and no event
            // is tracked.
            const auto rename = std::dynamic_pointer_cast<RenameDialogComponent>(dialog);
            if (const auto facade = facade_of(app_); facade && rename) {
                facade->renamePreset(app_.signalChain().ampIndex.value(), rename->presetName());
                track(analytics::event_preset_rename);
            }
            endModal();
        },
        false);
}

// --- New preset ---

void RootLevelComponent::newPresetClicked()
{
    // This callback runs while the slot chooser or its overwrite question is still the current
    // dialog, and presents a further dialog itself. That is why showNewDialog and
    // showConfirmNewDialog finish with endModalUnlessReplaced. Without a device nothing is
    // presented, so the current dialog is ended.
    showNewDialog([this](interface::AmpIndex slot, std::string name) {
        const auto facade = facade_of(app_);
        if (!facade)
            return;
        facade->newPreset(slot, name);
        track(analytics::event_preset_create);
        showChangeAmpNewPresetDialog();
    });
}

// Compares identity, not type: if the callback that just ran presented another dialog,
// currentDialog() differs from the one that ended, and ending the modal now would hit the new one.
void RootLevelComponent::endModalUnlessReplaced(const std::shared_ptr<DialogComponent>& ended)
{
    if (dialogs_.currentDialog() == ended)
        endModal();
}

// Shared by New, Save As and Duplicate, so each kind passed here must create a
// SaveAsDialogComponent; with another type Confirm does nothing. Only Cancel ends the modal here.
// On Confirm that duty passes to next, which gets the dialog, the slot, the name and whether the
// slot is empty.
void RootLevelComponent::showSlotChooser(DialogFactory::Type kind, SlotChosen next)
{
    present(
        dialogFactory_.create(kind),
        [this, next = std::move(next)](int result, std::shared_ptr<DialogComponent> dialog) {
            if (result == Result::Cancel) {
                endModal();
                return;
            }
            const auto chosen = std::dynamic_pointer_cast<SaveAsDialogComponent>(dialog);
            if (result == Result::Confirm && chosen)
                next(dialog, chosen->selectedSlot(), chosen->presetName(), chosen->selectedIsEmpty());
        },
        false);
}

void RootLevelComponent::showNewDialog(SlotAndName create)
{
    showSlotChooser(DialogFactory::NewPreset,
        [this, create = std::move(create)](const std::shared_ptr<DialogComponent>& dialog,
            interface::AmpIndex slot, std::string name, bool empty) {
            // An empty slot is filled at once. An occupied one leads to the overwrite question,
            // and the modal is not ended in between because that question is presented next. Here
            // create is const inside the lambda, so it is handed on as a copy.
            if (empty) {
                create(slot, name);
                endModalUnlessReplaced(dialog);
            } else {
                showConfirmNewDialog(create, slot, std::move(name));
            }
        });
}

void RootLevelComponent::showConfirmNewDialog(SlotAndName create, interface::AmpIndex slot, std::string name)
{
    present(
        dialogFactory_.create(DialogFactory::NewPresetOverwrite),
        [this, create = std::move(create), slot, name = std::move(name)](
            int result, std::shared_ptr<DialogComponent> dialog) {
            // Cancel ends the whole flow; it does not lead back to the slot chooser.
            if (result == Result::Cancel) {
                endModal();
            } else if (result == Result::Confirm) {
                create(slot, name);
                endModalUnlessReplaced(dialog);
            }
        },
        false);
}

void RootLevelComponent::showChangeAmpNewPresetDialog()
{
    // The result is ignored: however this dialog ends, the changes made since the new preset are
    // closed as one user action, provided a device is connected.
    present(
        dialogFactory_.create(DialogFactory::NewPresetAmp), [this](int, std::shared_ptr<DialogComponent>) {
            if (const auto facade = facade_of(app_))
                facade->userActionComplete("Effect changed");
        });
}

// --- Save as and duplicate ---

void RootLevelComponent::showSaveAsDialog(
    const interface::AmpIndex& current, bool auditioning, SlotAndName save)
{
    // The current slot is copied when the dialog opens, so the comparison uses the slot of that
    // moment. With current slot 3, choosing occupied slot 5 asks first; choosing 3 saves directly,
    // unless auditioning, when it asks as well. An empty slot is never asked about.
    showSlotChooser(DialogFactory::SaveAs,
        [this, current, auditioning, save = std::move(save)](
            const std::shared_ptr<DialogComponent>&, interface::AmpIndex slot, std::string name, bool empty) {
            // Over itself an amplifier preset is simply saved; a staged factory preset that names
            // this slot would replace what the slot holds.
            if (empty || (slot == current && !auditioning)) {
                // The modal is ended unconditionally after the save, unlike in showNewDialog, so a
                // save callback passed here must not present a dialog of its own.
                save(slot, name);
                endModal();
            } else {
                showConfirmSaveAsDialog(DialogFactory::SaveAsOverwrite, save, slot, std::move(name));
            }
        });
}

void RootLevelComponent::showConfirmSaveAsDialog(
    DialogFactory::Type kind, SlotAndName save, interface::AmpIndex slot, std::string name)
{
    // Only Confirm writes. This callback does not end the modal, so present is called without the
    // false that the choosers pass.
    present(dialogFactory_.create(kind),
        [save = std::move(save), slot, name = std::move(name)](int result, std::shared_ptr<DialogComponent>) {
            if (result == Result::Confirm)
                save(slot, name);
        });
}

void RootLevelComponent::showDuplicateToAmpDialog()
{
    showDuplicateToAmpDialog([this](interface::AmpIndex slot, std::string name) {
        if (const auto facade = facade_of(app_)) {
            facade->saveAs(slot, name);
            track(analytics::event_preset_duplicate);
        }
    });
}

void RootLevelComponent::showDuplicateToAmpDialog(SlotAndName duplicate)
{
    showSlotChooser(DialogFactory::DuplicateToAmp,
        [this, duplicate = std::move(duplicate)](
            const std::shared_ptr<DialogComponent>&, interface::AmpIndex slot, std::string name, bool empty) {
            // Unlike Save As, there is no exception for the current slot: each occupied slot leads
            // to the overwrite question.
            if (empty) {
                duplicate(slot, name);
                endModal();
            } else {
                showConfirmSaveAsDialog(
                    DialogFactory::DuplicateToOverwrite, duplicate, slot, std::move(name));
            }
        });
}

// --- Paste ---

void RootLevelComponent::pasteFromPresetClipboard()
{
    auto& clipboard = app_.presetClipboard();
    const auto count = clipboard.items.size();
    // An empty clipboard ends the command silently, before the list is looked at.
    if (count == 0)
        return;
    const auto& list = app_.devices().presetsForBank(PresetBank::Amp);
    const interface::AmpIndex start = list.currentSlot();
    const auto& rows = list.items();
    const auto total = static_cast<std::int64_t>(rows.size());
    // The rows are indexed from 0, so with 10 rows index 9 is the last valid start and 10 is
    // rejected. isSlot is tested first, so the index is compared only for a real slot.
    if (!start.isSlot() || start.index >= total) {
        pasteAt(start); // writes nothing and says so
        return;
    }

    // The slots the paste writes: from the list's current slot on, never past the last one.
    const auto written = std::min(static_cast<std::int64_t>(count), total - start.index);
    const auto& chain = app_.signalChain();
    // True only when the chain is editing the amplifier's own preset in the start slot. A staged
    // or auditioned preset may carry the same index without being what that slot holds.
    const bool editingStart
        = chain.ampIndex.value() == start && !chain.isStaged.value() && !chain.isAuditioning.value();
    bool used = false;
    // With 4 presets on the clipboard, 10 rows and start index 8, written is min(4, 2) = 2, so
    // only indices 8 and 9 are examined. The bound also keeps the row access inside the list.
    for (std::int64_t slot = start.index; slot < start.index + written; ++slot) {
        const auto& row = rows[static_cast<std::size_t>(slot)];
        // The slot being edited counts with its unsaved edits.
        const bool edited = slot == start.index && editingStart && !chain.isEmpty.value();
        // One occupied slot is enough to require the question. A null row counts as unused.
        used = used || edited || (row && !row->empty);
    }
    if (!used) {
        pasteAt(start);
        return;
    }
    // The start slot is captured by value, so the paste goes to the slot the check was made for,
    // even if the list's selection moves while the question is open. The count is what will be
    // written, not what the clipboard holds.
    showConfirmOverwriteDialog([this, start] { pasteAt(start); }, static_cast<int>(written));
}

// A paste whose outcome the user is still to hear of. The amplifier writes the presets inside a busy
// modal, whose end closes the dialog on the overlay, so the notice follows that end. A refusal of
// one of the paste's commands fails the paste; so does an acknowledgement that did not come, after
// which the connection is resynchronised (its modals come and go): that failure is told once the
// amplifier is synchronised again. A lost connection ends the wait without a word of its own: its
// dialog says the amplifier went away.
struct RootLevelComponent::PendingPaste {
    // What did not fit, told after a paste that went through; empty for nothing.
    std::string shortfall;
    // Shared by all commands issued during this paste, so a refusal of one of them can be matched
    // to it.
    std::uint64_t origin = interface::VaelDeviceBase::CommandOrigin::next();
    std::weak_ptr<interface::VaelDeviceBase> facade;
    // Set by a refusal or a communication problem, and read when the outcome is told; it takes
    // precedence over the shortfall.
    bool failed = false;
    // Selects which signal ends the wait: while false, the end of the busy modal; once true, the
    // end of the synchronisation.
    bool timedOut = false;
    std::vector<ScopedConnection> connections;
    Liveness liveness;

    // Same order as in PendingSave: posted refusals are cut off first, because they write to this
    // object through a raw pointer, then the subscription made under this address is removed.
    ~PendingPaste()
    {
        liveness.end();
        if (const auto device = facade.lock())
            device->observable().unsubscribe(this);
    }
};

// Sets up the wait first and pastes second, so that signals raised while paste() runs already find
// their listeners. The local shared pointer keeps the wait alive to the end of this function, even
// if a signal empties pendingPaste_ meanwhile.
void RootLevelComponent::pasteAt(interface::AmpIndex start)
{
    auto pending = std::make_shared<PendingPaste>();
    auto* waiting = pending.get();
    // Tells the outcome once, unless this wait has been replaced or dropped meanwhile.
    const auto tell = [this, waiting] {
        // The raw pointer is only compared here; the object is used through the member once the
        // two match.
        if (pendingPaste_.get() != waiting)
            return;
        // Moving the wait out empties the member, so a second signal finds no match and the
        // outcome is told once. The local also keeps the wait, and the connection now running,
        // alive until the dialog has been requested. A paste with neither failure nor shortfall
        // ends silently.
        const auto ended = std::move(pendingPaste_);
        if (ended->failed)
            showFailureDialog(pasteTitle,
                "The amplifier did not take every pasted preset. Please look at My Amp Presets and paste "
                "again.",
                nullptr);
        else if (!ended->shortfall.empty())
            showFailureDialog(pasteTitle, ended->shortfall, nullptr);
    };
    auto& state = app_.deviceState();
    pending->connections.emplace_back(
        state.modalState.connect([waiting, tell](const interface::ModalState& modal) {
            if (!modal.begin && modal.type == interface::ModalState::Type::BusyEnd && !waiting->timedOut)
                tell();
        }));
    pending->connections.emplace_back(state.communicationProblem.connect([waiting] {
        waiting->failed = true;
        waiting->timedOut = true;
    }));
    // Both conditions matter: a synchronisation that ends without an earlier timeout is unrelated
    // to this paste, and one that ends because the connection dropped is left to the connected
    // handler.
    pending->connections.emplace_back(
        state.synchronizing.connect([this, waiting, tell](const bool& synchronizing) {
            if (!synchronizing && waiting->timedOut && app_.deviceState().connected.value())
                tell();
        }));
    pending->connections.emplace_back(state.connected.connect([this, waiting](const bool& connected) {
        if (!connected && pendingPaste_.get() == waiting)
            pendingPaste_.reset();
    }));
    if (const auto facade = facade_of(app_)) {
        pending->facade = facade;
        // The origin is copied into the handler, so the comparison needs nothing from the wait.
        // The flag is written only in the posted part, which the poster ties to the wait's
        // liveness.
        facade->observable().subscribeCommandRefused(waiting,
            [poster = pending->liveness.poster(), origin = pending->origin, waiting](
                const interface::CommandRefusal& refusal) {
                if (refusal.origin == origin)
                    poster.post([waiting] { waiting->failed = true; });
            });
    }
    // Replaces an earlier wait, whose listeners then find another pointer in the member and tell
    // nothing.
    pendingPaste_ = pending;

    PresetPasteResult result;
    {
        // Commands issued while this object is in scope carry the paste's origin. The inner block
        // ends the marking right after paste(), so later commands are not taken for part of the
        // paste.
        const interface::VaelDeviceBase::CommandOrigin pasteCommands(pending->origin);
        result = app_.presetClipboard().paste(start);
    }
    const auto total = static_cast<int>(app_.devices().presetsForBank(PresetBank::Amp).items().size());
    auto shortfall = paste_shortfall(result, total);
    // With nothing written there is no busy modal whose end could tell the outcome, so the wait is
    // dropped and any message is shown at once.
    if (result.written == 0) {
        pendingPaste_.reset();
        if (!shortfall.empty())
            showFailureDialog(pasteTitle, shortfall, nullptr);
        return;
    }
    // Something was written, so the shortfall is only stored; tell shows it after the busy modal
    // has ended, and only if the paste did not fail.
    pending->shortfall = std::move(shortfall);
}

void RootLevelComponent::showConfirmOverwriteDialog(std::function<void()> paste, int count)
{
    // A count of 1 selects the single-slot question, 2 or more the multiple one.
    const auto kind = count < 2 ? DialogFactory::OverwriteSlot : DialogFactory::MultipleOverwriteSlot;
    present(dialogFactory_.create(kind),
        [paste = std::move(paste)](int result, std::shared_ptr<DialogComponent>) {
            if (result == Result::Confirm)
                paste();
        });
}

// --- Clear ---

void RootLevelComponent::clearSlot(const interface::AmpIndex& slot)
{
    showConfirmClearDialog(
        [this](interface::AmpIndex cleared) {
            if (const auto facade = facade_of(app_)) {
                facade->clearPreset(cleared);
                track(analytics::event_preset_clear);
            }
        },
        slot);
}

void RootLevelComponent::showConfirmClearDialog(
    std::function<void(interface::AmpIndex)> clear, interface::AmpIndex slot)
{
    // A copy of the rows. The test order matters: isSlot first, then the range, then the row
    // pointer, so that the name read below belongs to an existing row.
    const auto rows = app_.devices().presetsForBank(PresetBank::Amp).items();
    if (!slot.isSlot() || slot.index >= static_cast<std::int64_t>(rows.size())
        || !rows[static_cast<std::size_t>(slot.index)]) {
        spdlog::warn("Nothing to clear: {} is no slot of the amplifier list", slot.index);
        return;
    }
    DialogFactory::Params params;
    params.index = slot;
    params.title = rows[static_cast<std::size_t>(slot.index)]->name;
    present(dialogFactory_.create(DialogFactory::ClearSlot, params),
        [clear = std::move(clear), slot](int result, std::shared_ptr<DialogComponent>) {
            if (result == Result::Confirm)
                clear(slot);
        });
}

// --- Unsaved edits, audition, factory presets ---

void RootLevelComponent::showConfirmSaveDirtyPreset(
    std::function<void()> afterSave, std::function<void()> afterDiscard)
{
    // Confirm saves and then continues; Alternate runs afterDiscard alone, so whatever drops the
    // edits has to happen there. With other results neither continuation runs.
    present(dialogFactory_.create(DialogFactory::SaveOrDiscard),
        [this, afterSave = std::move(afterSave), afterDiscard = std::move(afterDiscard)](
            int result, std::shared_ptr<DialogComponent>) {
            if (result == Result::Confirm)
                saveThen(afterSave);
            else if (result == Result::Alternate && afterDiscard)
                afterDiscard();
        });
}

void RootLevelComponent::saveThen(std::function<void()> afterSave)
{
    const auto facade = facade_of(app_);
    // Without a device there is nothing to save to, so the continuation runs immediately instead
    // of waiting for an answer that cannot come.
    if (!facade) {
        if (afterSave)
            afterSave();
        return;
    }
    auto& chain = app_.signalChain();
    if (!chain.isDirty.value()) {
        // Nothing unsaved: the amplifier's answer changes nothing the continuation relies on.
        facade->saveCurrentPreset();
        if (afterSave)
            afterSave();
        return;
    }

    auto pending = std::make_shared<PendingSave>();
    pending->afterSave = std::move(afterSave);
    pending->facade = facade;
    auto* waiting = pending.get();
    // False when this wait has ended already.
    const auto finish = [this, waiting](bool saved) {
        // Saved, refused and disconnected can each arrive, in any order; the first one takes the
        // wait out of the member and the later ones stop here. The return value lets the refusal
        // handler show its dialog only if it was the one that ended the wait.
        if (pendingSave_.get() != waiting)
            return false;
        // Kept alive to the end of this call: the wait's connections are running it.
        const auto ended = std::move(pendingSave_);
        if (saved && ended->afterSave)
            ended->afterSave();
        return true;
    };
    // The preset was dirty when the wait was set up, so a change to clean is taken as the
    // acknowledgement.
    pending->connections.emplace_back(chain.isDirty.connect([finish](const bool& dirty) {
        if (!dirty)
            finish(true);
    }));
    // A lost connection has a dialog of its own; nothing further is shown here.
    pending->connections.emplace_back(app_.deviceState().connected.connect([finish](const bool& connected) {
        if (!connected)
            finish(false);
    }));
    facade->observable().subscribeCommandRefused(waiting,
        [poster = pending->liveness.poster(), origin = pending->origin, finish, this](
            const interface::CommandRefusal& refusal) {
            if (refusal.origin != origin)
                return;
            // The origin is checked before posting; ending the wait and showing the dialog happen
            // in the posted call, which is dropped if the wait has gone by then.
            poster.post([this, finish] {
                if (finish(false))
                    showFailureDialog("Save Failed",
                        "The amplifier did not save the preset, so nothing further was done. Please try "
                        "again.",
                        nullptr);
            });
        });
    // The wait is stored before the command is sent, so an answer during the call finds it. The
    // origin is read through pendingSave_ because pending has just been moved from, and
    // saveCommand must stay in scope across the save for the command to carry it.
    pendingSave_ = std::move(pending);
    const interface::VaelDeviceBase::CommandOrigin saveCommand(pendingSave_->origin);
    facade->saveCurrentPreset();
}

void RootLevelComponent::showMustAuditionDialog()
{
    present(dialogFactory_.create(DialogFactory::MustAudition),
        [this](int result, std::shared_ptr<DialogComponent>) {
            if (result == Result::Confirm)
                app_.signalChain().auditionStagedPreset();
        });
}

void RootLevelComponent::showNavigateToFactoryPresetsDialog()
{
    auto& bank = app_.devices().bank;
    if (bank.value() == PresetBank::Factory)
        return;
    // Tests the bank again because it may have changed while the dialog was open or the save was
    // awaited. The captured reference is to the property in the device model, not to a local, so
    // it stays usable after this function returns.
    const auto toFactory = [&bank] {
        if (bank.value() != PresetBank::Factory)
            bank.set(PresetBank::Factory);
    };
    // Saving and discarding lead to the same place; cancelling stays in the current bank, and so
    // does a refused save.
    showConfirmSaveDirtyPreset(toFactory, toFactory);
}

// --- Change effect ---

void RootLevelComponent::showChangeEffectDialog(const std::string& nodeId, const std::string& dspUnitId)
{
    DialogFactory::Params params;
    params.nodeId = nodeId;
    params.currentId = dspUnitId;
    present(dialogFactory_.create(DialogFactory::ChangeEffect, params),
        [this, nodeId](int result, std::shared_ptr<DialogComponent>) { changeEffectEnded(result, nodeId); });
}

void RootLevelComponent::changeEffectEnded(int result, const std::string& nodeId)
{
    const auto facade = facade_of(app_);
    if (!facade)
        return;
    model::NodeModel node;
    try {
        // The node is looked up again after the dialog, since the preset may have changed
        // meanwhile. A lookup that throws is logged and ends the flow before any event is tracked.
        node = app_.signalChain().active.value().model.nodeModelChainer().nodeModelForId(nodeId);
    } catch (const std::exception& e) {
        spdlog::warn("The changed node {} is gone: {}", log_escape(nodeId), e.what());
        return;
    }
    // Cancel goes back to the marker, and is neither tracked nor completed as a user action.
    if (result == Result::Cancel) {
        facade->restoreMarker();
        return;
    }
    // Confirm counts as a manual selection, every other remaining result as an automatic one.
    const char* mode = result == Result::Confirm ? analytics::property_manual : analytics::property_auto;
    if (node.isAmpNode())
        track(analytics::event_amp_swap,
            { { analytics::property_amp_name, node.displayName() },
                { analytics::property_selection_mode, mode } });
    else
        track(analytics::event_effect_swap,
            { { analytics::property_effect_name, node.displayName() },
                { analytics::property_effect_category, node.infoModel().subcategory() },
                { analytics::property_selection_mode, mode } });
    // Closed another way (another preset, the focus moved, quitting), the dialog keeps the models
    // it applied: they become one undo step too, and the marker is let go.
    facade->userActionComplete("Effect changed");
}

// --- Quick-access slots ---

void RootLevelComponent::showBrowseForQaSlotDialog(std::size_t qaSlot)
{
    auto& settings = app_.settings();
    DialogFactory::Params params;
    params.title = settings.fullNameForQaSlot(qaSlot);
    params.index = settings.valueForQaSlot(qaSlot);
    present(dialogFactory_.create(DialogFactory::AmpPresetSelect, params),
        [this, qaSlot](int result, std::shared_ptr<DialogComponent> dialog) {
            const auto chosen = std::dynamic_pointer_cast<AmpPresetSelectDialog>(dialog);
            if (result != Result::Confirm || !chosen)
                return;
            auto& qa = app_.settings();
            qa.updateQaSlot(qaSlot, chosen->selectedSlot());
            track(
                analytics::event_qa_slot_swap, { { analytics::property_qa_bank, qa.nameForQaSlot(qaSlot) } });
        });
}

// --- Reordering ---

std::vector<int> RootLevelComponent::draggedRows(int row) const
{
    // Grabbing a selected row drags the whole selection, grabbing another row only that one. With
    // rows 2, 5 and 6 selected, grabbing 5 gives 2, 5, 6 and grabbing 3 gives 3.
    const auto& selection = app_.devices().presetsForBank(PresetBank::Amp).selection();
    if (!selection.contains(row))
        return { row };
    std::vector<int> rows;
    for (int i = 0; i < selection.size(); ++i)
        rows.push_back(selection[i]);
    std::sort(rows.begin(), rows.end());
    return rows;
}

void RootLevelComponent::beginDragging(int row, const juce::MouseEvent& event)
{
    // Ignores further drag events while a drag is running, so it is not started twice.
    if (isDragAndDropActive())
        return;
    juce::SparseSet<int> dragged;
    juce::Array<juce::var> description;
    for (const int r : draggedRows(row)) {
        // The range is half-open: row 4 becomes 4 to 5 and covers row 4 alone. The same rows also
        // go into the description array, which travels with the drag.
        dragged.addRange({ r, r + 1 });
        description.add(r);
    }
    presetNavBar_.presetList().startDragAndDrop(event, dragged, juce::var(description), false);
}

void RootLevelComponent::moveBefore(std::vector<int> rows, int target)
{
    const auto facade = facade_of(app_);
    if (!facade)
        return;
    // Built as a separate vector, so the slots can be moved into the call while rows still
    // supplies the count for the event. Without a device neither the event nor the move happens.
    std::vector<interface::AmpIndex> slots(rows.begin(), rows.end());
    track(analytics::event_preset_move,
        { { analytics::property_number_of_presets, std::to_string(rows.size()) } });
    facade->movePresets(std::move(slots), target);
}

} // namespace qoru::vael::ui
