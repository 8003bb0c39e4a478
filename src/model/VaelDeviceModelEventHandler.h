// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/Event.h"
#include "link/events/EventHandler.h"

#include <atomic>

namespace qoru::vael::model {

class VaelDeviceModel;

/// The event handler of the device model: its worker thread is the model's thread, and matchEvent
/// hands each event to one handler of the model. No exception leaves matchEvent: a failure inside
/// a handler is logged at error level and the event counts as handled; what the handler changed or
/// published before the failure stays.
class VaelDeviceModelEventHandler : public events::EventHandler {
public:
    /// Starts the worker when `model` is not null. The model must outlive the worker.
    explicit VaelDeviceModelEventHandler(VaelDeviceModel* model);
    ~VaelDeviceModelEventHandler() override;

    /// Starts the worker while a model is attached; otherwise does nothing.
    void initialize() override;
    /// Detaches the model for good, drops the queued events and stops and joins the worker.
    void deinitialize() override;

protected:
    /// Applies one event on the model's thread; false for a null event or one of a class the model
    /// does not handle.
    bool matchEvent(events::EventPtr event) override;

private:
    bool dispatch(events::EventPtr& event, VaelDeviceModel& model);

    std::atomic<VaelDeviceModel*> model;
};

} // namespace qoru::vael::model
