// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/components/ExceptionMessage.h"

namespace qoru::vael::ui {

std::string get_exception_message(std::exception_ptr error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        const char* text = e.what();
        return text != nullptr ? std::string(text) : std::string();
    } catch (...) {
        // A failure that is not a std::exception still gets a text, rather than escaping into
        // whichever callback is showing the error.
        return unknownExceptionMessage;
    }
}

} // namespace qoru::vael::ui
