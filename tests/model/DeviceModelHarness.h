// SPDX-License-Identifier: GPL-3.0-or-later
// Drives a device model through its queue: a recording stand-in for the device event handler, a
// log of every publication in order, a fence that waits until the model has applied everything
// queued before it, and preset documents built from the embedded empty presets.
#pragma once

#include "../base/LogCapture.h"
#include "PresetTestSupport.h"
#include "support/Deadlines.h"

#include "link/events/Events.h"
#include "model/MutableSignalChainModel.h"
#include "model/NodeModelFactory.h"
#include "model/VaelDeviceModel.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace qoru::vael::model::test {

using interface::AmpIndex;
using interface::Device;
using interface::ModalState;

/// The publications of one model as short texts, in the order they happened, plus whatever the
/// device stand-in adds (its queue being cleared).
class PublicationLog {
public:
    void add(std::string entry)
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back(std::move(entry));
    }

    /// Everything since the last take.
    std::vector<std::string> take()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_entries, {});
    }

    void subscribeTo(VaelDeviceModel& model)
    {
        auto& o = model.observable();
        o.subscribePresetIsDirty(this, [this](bool v) { add(fmt::format("PresetIsDirty {:d}", v)); });
        o.subscribeSelectedPresetIndex(this, [this](interface::PresetListInfo v) {
            add(fmt::format("SelectedPresetIndex {} {}", v.index.index, v.presetName.displayName()));
        });
        o.subscribeCurrentSignalChain(this, [this](CurrentSignalChainInfo v) {
            add(fmt::format("CurrentSignalChain {} slot={} load={:d} ctx={}",
                v.signalChain.presetInfo().displayName(), v.index.index, v.slotLoaded, v.nodeId));
        });
        o.subscribeParameterChanged(this, [this](const ParameterModelUpdate& v) {
            add(fmt::format("ParameterChanged {}.{} update={:d}", v.parameter->nodeId(),
                v.parameter->controlId(), v.updateControl));
        });
        o.subscribeCurrentPresetList(
            this, [this](PresetListModel v) { add(fmt::format("CurrentPresetList {}", v.size())); });
        o.subscribeUsbGain(this, [this](float v) { add(fmt::format("UsbGain {}", v)); });
        o.subscribeModalState(this, [this](ModalState v) {
            add(fmt::format("ModalState {:d} {}", v.begin, static_cast<int>(v.type)));
        });
        o.subscribeIsAmpTalking(this, [this](bool v) { add(fmt::format("IsAmpTalking {:d}", v)); });
        o.subscribeIsAuditioning(this, [this](bool v) { add(fmt::format("IsAuditioning {:d}", v)); });
        o.subscribeQASlots(this, [this](interface::QASlots v) {
            std::string text = "QASlots";
            for (const auto& slot : v.slots) {
                text += fmt::format(" {}", slot.index);
            }
            add(text);
        });
        o.subscribeFirmwareVersion(this, [this](std::string v) { add("FirmwareVersion " + v); });
        o.subscribeBackupRestoreState(this, [this](interface::BackupRestoreState v) {
            add(fmt::format("BackupRestoreState {} {} {}", v.operation, v.status, v.message));
        });
        o.subscribeUndoRedoState(this, [this](interface::UndoRedoState v) {
            add(fmt::format("UndoRedoState {:d} {:d}", v.canUndo, v.canRedo));
        });
        o.subscribeCommunicationTimeout(
            this, [this](bool v) { add(fmt::format("CommunicationTimeout {:d}", v)); });
        o.subscribeUnsupportedMessage(this, [this](int v) { add(fmt::format("UnsupportedMessage {}", v)); });
        o.subscribeCommandRefused(this, [this](interface::CommandRefusal v) {
            add(fmt::format("CommandRefused {} {}", v.origin, v.errorType));
        });
        // The behaviours hand over their initial values while subscribing.
        take();
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

/// Stands in for the device event handler: runs no worker and keeps what the model queues for the
/// amplifier until the test drains it. Clearing its queue is written into the publication log, so
/// a test sees where it falls among the publications.
class RecordingDeviceHandler : public events::EventHandler {
public:
    explicit RecordingDeviceHandler(PublicationLog& log)
        : m_log(log)
    {
    }

    void clearQueue() override
    {
        m_log.add("device clearQueue");
        EventHandler::clearQueue();
    }

    std::vector<events::EventPtr> drain()
    {
        std::vector<events::EventPtr> sent;
        while (auto event = queue.pop()) {
            sent.push_back(std::move(event));
        }
        return sent;
    }

private:
    PublicationLog& m_log;
};

/// The amp name of a preset document without its padding.
inline std::string documentName(const std::string& document)
{
    std::string name = nlohmann::json::parse(document)["info"]["displayName"];
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    return name;
}

/// One line per event the model sent to the amplifier.
inline std::string describe(const events::EventRoot& event)
{
    using namespace qoru::vael::events;
    if (const auto* e = ni::type_cast<LoadPresetEvent>(&event))
        return fmt::format("LoadPresetEvent {}", e->slot.index);
    if (const auto* e = ni::type_cast<ModalStatusEvent>(&event))
        return fmt::format("ModalStatusEvent {:d} {}", e->begin, static_cast<int>(e->type));
    if (const auto* e = ni::type_cast<CurrentPresetSetEvent>(&event))
        return "CurrentPresetSetEvent " + documentName(e->presetData);
    if (const auto* e = ni::type_cast<AuditionPresetEvent>(&event))
        return "AuditionPresetEvent " + documentName(e->presetData);
    return fmt::format("event {:#x}", event.typeId);
}

/// A preset document of `family` holding the family's empty chain under a 16-character amp name
/// (padded with spaces).
inline std::string presetDocument(Device family, std::string ampName)
{
    nlohmann::json document = family == Device::BrantorVX ? emptyBrantorDocument() : emptyDravikDocument();
    ampName.resize(16, ' ');
    document["info"]["displayName"] = ampName;
    return document.dump();
}

/// As presetDocument, with `unit` in the node "stomp", bypassed or not.
inline std::string presetDocumentWithStomp(
    Device family, std::string ampName, const std::string& unit, bool bypassed)
{
    MutableSignalChainModel preset(
        SignalChainModel(nlohmann::json::parse(presetDocument(family, ampName)), family));
    preset.mutableNodeModelChainer().replaceNode(
        "stomp", NodeModelFactory::instance().create(unit, family, "stomp"));
    preset.mutableNodeModelChainer().bypassNode("stomp", bypassed);
    return preset.serializeToString();
}

/// The stored value of one parameter of one node of a preset document.
inline nlohmann::json documentValue(
    const std::string& document, const std::string& nodeId, const std::string& id)
{
    const nlohmann::json parsed = nlohmann::json::parse(document);
    for (const auto& node : parsed["audioGraph"]["nodes"]) {
        if (node["nodeId"] == nodeId)
            return node["dspUnitParameters"][id];
    }
    return nullptr;
}

/// A ModalStatusEvent of the kind the model applies without doing anything (synchronisation
/// begins); it fulfils a promise when the model destroys it, which is after it was applied.
class FenceEvent : public events::ModalStatusEvent {
public:
    explicit FenceEvent(std::promise<void>& reached)
        : ModalStatusEvent(true, ModalState::Type::SyncBegin)
        , m_reached(reached)
    {
    }
    ~FenceEvent() override { m_reached.set_value(); }

private:
    std::promise<void>& m_reached;
};

/// A model of one family with a recording device handler and a publication log.
class DeviceModelHarness {
public:
    explicit DeviceModelHarness(Device family)
        : family(family)
        , device(log)
        , model(std::make_unique<VaelDeviceModel>(family))
    {
        model->eventHandler(&device);
        log.subscribeTo(*model);
    }

    ~DeviceModelHarness()
    {
        // The model's thread ends before the log, the handler and the log capture go.
        model.reset();
    }

    /// Waits until the model has applied every event queued so far.
    void settle()
    {
        std::promise<void> reached;
        auto done = reached.get_future();
        model->sendMessage(events::EventPtr(new FenceEvent(reached)));
        ASSERT_EQ(done.wait_for(qoru::test::deadline(std::chrono::seconds(10))), std::future_status::ready)
            << "the model did not settle";
    }

    /// Queues the events and waits until they are applied.
    void apply(std::vector<events::EventPtr> events)
    {
        for (auto& event : events) {
            model->sendMessage(std::move(event));
        }
        settle();
    }

    template <typename E, typename... Args> void apply(Args&&... args)
    {
        model->sendMessage<E>(std::forward<Args>(args)...);
        settle();
    }

    /// The slots 0 to count - 1 filled as during synchronisation with "PRESET A", "PRESET B", ...
    void fillList(int count)
    {
        for (int slot = 0; slot < count; ++slot) {
            model->sendMessage<events::PresetRequestedEvent>(
                slot, presetDocument(family, std::string("PRESET ") + char('A' + slot)));
        }
        settle();
    }

    /// What the model sent to the amplifier since the last call, one line each.
    std::vector<std::string> sent()
    {
        std::vector<std::string> lines;
        for (const auto& event : device.drain()) {
            lines.push_back(describe(*event));
        }
        return lines;
    }

    Device family;
    qoru::testing::LogCapture logs;
    PublicationLog log;
    RecordingDeviceHandler device;
    std::unique_ptr<VaelDeviceModel> model;
};

/// Builds an owned event, for tables of events.
template <typename E, typename... Args> events::EventPtr make(Args&&... args)
{
    return events::EventPtr(new E(std::forward<Args>(args)...));
}

} // namespace qoru::vael::model::test
