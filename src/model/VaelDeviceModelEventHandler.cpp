// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/VaelDeviceModelEventHandler.h"

#include "base/LogEscape.h"
#include "link/events/Events.h"
#include "link/events/TypeDispatch.h"
#include "model/VaelDeviceModel.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <string>
#include <utility>

namespace qoru::vael::model {

using namespace qoru::vael::events;

// Applies the device model's events: one table maps the class of an event to calls on the model.
// The worker of the base class passes an event to matchEvent, which looks up the model, runs the
// table and turns an exception into a log line; a batch goes back through matchEvent member by
// member. The atomic model pointer is the shared state: the constructor sets it before the worker
// starts, and deinitialize clears it before the worker stops.
VaelDeviceModelEventHandler::VaelDeviceModelEventHandler(VaelDeviceModel* model)
    : model(model)
{
    // Tests the constructor's parameter, which hides the member of the same name; the member
    // already holds the same pointer.
    if (model)
        initialize();
}

VaelDeviceModelEventHandler::~VaelDeviceModelEventHandler()
{
    // Must happen in this destructor: once the base destructor runs, the matchEvent override and
    // the model pointer that the worker uses no longer exist.
    deinitialize();
}

void VaelDeviceModelEventHandler::initialize()
{
    // Nothing sets the pointer again after deinitialize, so a later call ends here without
    // starting a worker.
    if (model.load())
        EventHandler::initialize();
}

void VaelDeviceModelEventHandler::deinitialize()
{
    // Cleared before the worker is stopped, so an event taken from now on is refused. One that has
    // already read the pointer still finishes on the model, which therefore has to live until the
    // join.
    model.store(nullptr);
    EventHandler::deinitialize();
}

bool VaelDeviceModelEventHandler::matchEvent(EventPtr event)
{
    if (!event) {
        SPDLOG_WARN("*** VaelDeviceModelEventHandler::matchEvent nullptr event!");
        return false;
    }
    // Read once, so an event keeps the same target even if the member is cleared meanwhile. Batch
    // members read it anew: cleared during the second of three, the second finishes and the third
    // is refused.
    VaelDeviceModel* const target = model.load();
    if (!target)
        return false;
    try {
        return dispatch(event, *target);
    } catch (const std::exception& e) {
        SPDLOG_ERROR("*** VaelDeviceModelEventHandler::matchEvent failed: {}", log_escape(e.what()));
    } catch (...) {
        // Catches what does not derive from std::exception, which would otherwise escape into the
        // worker.
        SPDLOG_ERROR("*** VaelDeviceModelEventHandler::matchEvent failed with an unknown exception");
    }
    // A failed handler still handled its event; nothing of it is retried.
    return true;
}

bool VaelDeviceModelEventHandler::dispatch(EventPtr& event, VaelDeviceModel& m)
{
    // Rows in the order the classes are tested; the first class the event is decides.
    return ni::dispatch<bool>(
        event,
        [&](LoadPresetEvent& e) {
            m._load(e.slot);
            // Lowered only after the load, which still runs with the old flag; if the load throws,
            // this step is skipped and the flag stays as it was.
            m._auditioning(false, true);
            return true;
        },
        [&](CurrentLoadedPresetBypassEvent& e) {
            m._load(e.slot, e.bypassStatus);
            return true;
        },
        [&](CurrentDisplayedPresetEvent& e) {
            m._selection(e.slot);
            return true;
        },
        [&](SaveCurrentPresetToEvent& e) {
            m._saveCurrentAs(e.name, e.slot);
            return true;
        },
        [&](SavePresetAsEvent& e) {
            // The document is passed as a C string that belongs to the event, so it is valid only
            // during this call and ends at the first NUL character.
            m._setPreset(e.presetData.c_str(), e.slot);
            return true;
        },
        [&](AuditionPresetEvent& e) {
            // Read before the flag is raised below; read later it would be true every time. On a
            // first audition it is false and the edited flag is reset; on a second in a row it is
            // true and the reset is skipped.
            const bool wasAuditioning = m.auditioningFlag.load();
            // An audition begins unedited: the edited report that its answer may carry is dropped as
            // stale (it was batched with the audition), so the edits of the preset left behind must
            // not stay marked on the auditioned one.
            if (!wasAuditioning)
                m._dirty(false);
            // Raised before the load so that the load already runs as an audition; the second
            // argument keeps this call from publishing it.
            m._auditioning(true, false);
            m._load(e.presetData.c_str(), false, wasAuditioning);
            return true;
        },
        [&](SwapPresetEvent& e) {
            m._swapPresets(e.firstSlot, e.secondSlot);
            return true;
        },
        [&](ShiftPresetEvent& e) {
            m._movePreset(e.firstSlot, e.secondSlot);
            return true;
        },
        [&](ClearPresetEvent& e) {
            m._clearPreset(e.slot);
            return true;
        },
        [&](DisconnectionEvent&) {
            m._onDisconnection();
            return true;
        },
        [&](UndoEvent&) {
            m._undo();
            return true;
        },
        [&](RedoEvent&) {
            m._redo();
            return true;
        },
        [&](CaptureMarkerEvent& e) {
            m._captureMarker(e.label);
            return true;
        },
        [&](RestoreMarkerEvent&) {
            m._restoreMarker();
            return true;
        },
        [&](UserActionCompleteEvent& e) {
            // A completed action enters the history and then ends the marker, so a marker lasts no
            // longer than the next completed action.
            m._captureUndo(e.label);
            m._clearMarker();
            return true;
        },
        [&](StartBackup& e) {
            m._setBackupExecutor(std::move(e.backup));
            return true;
        },
        [&](DeleteNodeEvent& e) {
            m._deleteNode(e.nodeId);
            return true;
        },
        [&](NodeReplacedEvent& e) {
            m._replaceNode(e.talsenId, e.nodeId, e.newNodeId, e.unsolicited);
            return true;
        },
        [&](NodeInsertedBeforeEvent& e) {
            m._insertNodeBefore(e.talsenId, e.nodeId, e.newNodeId, e.unsolicited);
            return true;
        },
        [&](NodeInsertedAfterEvent& e) {
            m._insertNodeAfter(e.talsenId, e.nodeId, e.newNodeId, e.unsolicited);
            return true;
        },
        [&](MoveNodeEvent& e) {
            m._moveNode(e.fromIndex, e.toIndex);
            return true;
        },
        [&](ParamTypeEvent<float>& e) {
            // Float, int, string and bool events are distinct classes, so a 3 queued as an int
            // takes the next row and is not converted to float here.
            m._parameterValue<float>(e.nodeId, e.parameterId, e.value, e.fromAmp);
            return true;
        },
        [&](ParamTypeEvent<int>& e) {
            m._parameterValue<int>(e.nodeId, e.parameterId, e.value, e.fromAmp);
            return true;
        },
        [&](ParamTypeEvent<std::string>& e) {
            m._parameterValue<std::string>(e.nodeId, e.parameterId, e.value, e.fromAmp);
            return true;
        },
        [&](ParamTypeEvent<bool>& e) {
            m._parameterValue<bool>(e.nodeId, e.parameterId, e.value, e.fromAmp);
            return true;
        },
        [&](PresetRequestedEvent& e) {
            m._setPreset(e.presetData.c_str(), e.slot);
            return true;
        },
        [&](CurrentPresetRequestedEvent& e) {
            try {
                m._dirty(e.dirty);
                // The history is kept only if it has entries: with an empty stack keepHistory is
                // false, with three snapshots it is true. The edited flag set above stays even if
                // this load throws.
                m._load(e.presetData.c_str(), !m._undoStackEmpty(), false, e.slot);
            } catch (const std::exception& failure) {
                SPDLOG_ERROR("CurrentPresetRequestedEvent failed {}", log_escape(failure.what()));
            }
            return true;
        },
        [&](UsbGainRequestedEvent& e) {
            m._usbGain(e.value);
            return true;
        },
        [&](FirmwareVersionRequestedEvent& e) {
            m._firmwareVersion(e.value);
            return true;
        },
        [&](QASlotsRequestedEvent& e) {
            m._qaSlots(e.slots);
            return true;
        },
        [&](ModalStatusEvent& e) {
            m._modalStatus(e.begin, e.type);
            return true;
        },
        [&](ConnectionStatusRequestedEvent& e) {
            m._connectionStatus(e.value);
            return true;
        },
        [&](AuditionStatusRequestedEvent& e) {
            m._auditioning(e.value, true);
            return true;
        },
        [&](ExitAuditioningEvent&) {
            m._auditioning(false, true);
            return true;
        },
        [&](PresetEditedStatusEvent& e) {
            m._dirty(e.edited);
            return true;
        },
        [&](UnsupportedEvent& e) {
            m._unsupported(e.errorType, e.origin);
            return true;
        },
        [&](CompoundEvents& batch) {
            // Each member is applied through the same table, failures caught per member, and
            // destroyed once applied.
            for (EventPtr& member : batch.events) {
                // Calling matchEvent instead of dispatch is what isolates the members: if the
                // second of three throws, the third is still applied. A null member only logs a
                // warning, and a nested batch recurses.
                matchEvent(std::move(member));
            }
            // The members' results are ignored, so a batch counts as handled even if no row
            // matched any member.
            return true;
        });
}

} // namespace qoru::vael::model
