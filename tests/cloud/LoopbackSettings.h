// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cloud/ServiceSettings.h"
#include "cloud/SimCloud.h"

#include <utility>

namespace qoru::connect::testing {

/// Service settings that send every deployment and the analytics client to `cloud` and trust its CA.
inline ServiceSettings loopback_settings(
    sim::SimCloud& cloud, std::string clientId = "vaeltestclient000000000000")
{
    ServiceSettings settings = ServiceSettings::defaults();
    for (auto* environment : { &settings.qa, &settings.active, &settings.prod }) {
        *environment = { clientId, cloud.signIn().baseUri(), cloud.accountApi().baseUri(),
            cloud.userService().baseUri(), cloud.productApi().baseUri() };
    }
    settings.analytics_base_uri = cloud.analytics().baseUri();
    settings.ca_file = cloud.caFile();
    return settings;
}

/// Installs loopback_settings() for its lifetime and the built-in defaults again afterwards.
class ScopedLoopbackSettings {
public:
    explicit ScopedLoopbackSettings(sim::SimCloud& cloud)
    {
        ServiceSettings::install(loopback_settings(cloud));
    }
    ~ScopedLoopbackSettings() { ServiceSettings::install(ServiceSettings::defaults()); }
    ScopedLoopbackSettings(const ScopedLoopbackSettings&) = delete;
    ScopedLoopbackSettings& operator=(const ScopedLoopbackSettings&) = delete;
};

} // namespace qoru::connect::testing
