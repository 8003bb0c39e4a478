// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/Event.h"
#include "model/VaelDeviceModelObservable.h"

#include <utility>

namespace qoru::vael::interface {

/// What the session needs of a device model: a queue for the events it hands over and the streams
/// it publishes on. Both are called from the session's threads; the model makes them thread-safe.
class SessionModelPort {
public:
    virtual ~SessionModelPort() = default;
    /// Queues `event` for the model's own thread.
    virtual void deliver(events::EventPtr event) = 0;
    virtual model::VaelDeviceModelObservable& streams() = 0;
};

/// The port of any model class with `sendMessage(events::EventPtr)` and `observable()`, such as the
/// device model. Refers to the model, which must outlive the port's use.
template <typename Model> class SessionModelPortOf final : public SessionModelPort {
public:
    explicit SessionModelPortOf(Model& model)
        : model(model)
    {
    }
    void deliver(events::EventPtr event) override { model.sendMessage(std::move(event)); }
    model::VaelDeviceModelObservable& streams() override { return model.observable(); }

private:
    Model& model;
};

} // namespace qoru::vael::interface
