// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/analytics/TrackingHook.h"

#include <utility>

namespace qoru::vael::ui {

namespace {

TrackingHook::Hook& installed()
{
    static TrackingHook::Hook hook;
    return hook;
}

} // namespace

void TrackingHook::install(Hook hook)
{
    installed() = std::move(hook);
}

void TrackingHook::track(const std::string& event, const Properties& properties)
{
    // A copy, so a hook that installs another one finishes as it started.
    const Hook hook = installed();
    if (hook)
        hook(event, properties);
}

} // namespace qoru::vael::ui
