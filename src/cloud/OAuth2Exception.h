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

} // namespace qoru::connect::oauth2
