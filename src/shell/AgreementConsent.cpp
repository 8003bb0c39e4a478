// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AgreementConsent.h"

#include "platform/PreferenceFile.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

namespace qoru::vael::ui {

// Treats one preference entry as the consent: any non-empty text under `key` means agreed. Nothing
// is cached here, so each question looks the entry up again.
AgreementConsent::AgreementConsent(platform::PreferenceFile& preferences)
    : preferences_(preferences)
{
}

bool AgreementConsent::given() const
{
    const auto value = preferences_.find(key);
    return value && !value->empty();
}

void AgreementConsent::record(const std::string& release)
{
    try {
        // An empty release is stored as "unknown", because `given` takes an empty value for no
        // consent.
        preferences_.set(key, release.empty() ? std::string("unknown") : release);
    } catch (const std::runtime_error& error) {
        spdlog::warn("The agreement could not be recorded, so it is asked for again at the next start: {}",
            error.what());
    }
}

} // namespace qoru::vael::ui
