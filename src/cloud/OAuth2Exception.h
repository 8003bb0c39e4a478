// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace qoru::connect::oauth2 {

/// A refused redirect or token reply. The message never carries a token: texts that quote a token
/// reply quote it with every secret member redacted.
class oauth2_exception : public std::exception {
public:
    explicit oauth2_exception(std::string message)
        : m_message(std::move(message))
    {
    }

    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

/// A redirect that is not the one of the sign-in in progress: another target than the redirect URI, no
/// state or another one, no sign-in started, or a parameter that cannot be decoded. Nothing has
/// changed; the redirect is to be logged and otherwise ignored. The text names no state.
class foreign_redirect : public oauth2_exception {
public:
    using oauth2_exception::oauth2_exception;
};

} // namespace qoru::connect::oauth2
