// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>

namespace qoru::keychain {

/// A failure of the system keychain (not a missing item, which is never an error).
/// The message starts with the failing operation, e.g. "Keychain::read failed! ".
class error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ~error() override;
};

} // namespace qoru::keychain
