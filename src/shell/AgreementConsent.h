// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace qoru::platform {
class PreferenceFile;
}

namespace qoru::vael::ui {

// The user's answer to the end-user agreement, kept in the application's preferences under
// `key` (the release that was agreed to). Only agreeing is recorded: whoever has not agreed is
// asked at the next start. Nothing else counts as consent (an analytics identity may exist
// without it).
class AgreementConsent {
public:
    static constexpr char key[] = "endUserAgreementAccepted";

    explicit AgreementConsent(platform::PreferenceFile& preferences);

    bool given() const;
    // Records the agreement to `release`. A failed write is logged: the consent then holds for this
    // run only, and the next start asks again.
    void record(const std::string& release);

private:
    platform::PreferenceFile& preferences_;
};

} // namespace qoru::vael::ui
