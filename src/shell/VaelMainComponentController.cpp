// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/VaelMainComponentController.h"

#include "model/ParameterModelUpdate.h"

namespace qoru::vael::ui {

VaelMainComponentController::VaelMainComponentController()
    : app_()
{
}

VaelMainComponentController::VaelMainComponentController(App::Surroundings surroundings)
    : app_(std::move(surroundings))
{
}

VaelMainComponentController::~VaelMainComponentController()
{
    // Only this controller's own subscriptions end here: the App's members still follow the
    // manager and the facade while the App disconnects the amplifier on its way out.
    liveness_.end();
    app_.connectionManager().observable().unsubscribe(this);
    facadeSubscriptions_.release();
}

void VaelMainComponentController::componentDidLoad()
{
    if (subscribed_)
        return;
    subscribed_ = true;
    auto& streams = app_.connectionManager().observable();
    // A behaviour: the current facade at once, each new one on the connecting thread.
    streams.subscribeSetupSubscriptions(this, [this](bool) { setupSubscriptionCallbacks(); });
    streams.subscribeOnError(this, [](interface::DeviceInfo) { });
}

void VaelMainComponentController::setupSubscriptionCallbacks()
{
    const auto facade = app_.connectionManager().currentVaelDevice().lock();
    if (!facade)
        return;
    facadeSubscriptions_.follow(facade);
    auto& streams = facade->observable();
    streams.subscribePresetIsDirty(this, [poster = poster_, this](bool dirty) {
        poster.post([this, dirty] { clearModals(dirty ? 2 : 1); });
    });
    streams.subscribeSelectedPresetIndex(this, [poster = poster_, this](interface::PresetListInfo) {
        poster.post([this] { clearModals(4); });
    });
    streams.subscribeParameterChanged(this, [poster = poster_, this](const model::ParameterModelUpdate& update) {
        poster.post([this, update] { app_.signalChain().applyParameterChange(update); });
    });
}

void VaelMainComponentController::clearModals(int flags)
{
    if (auto* root = component())
        root->clearModals(flags);
}

} // namespace qoru::vael::ui
