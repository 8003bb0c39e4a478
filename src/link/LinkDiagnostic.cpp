// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkDiagnostic.h"

#include <cstdio>
#include <string>

namespace qoru {

// Builds the whole line, ending included, in one string first, so that one fwrite call emits it.
void link_diagnostic(std::string_view text, bool crlf)
{
    std::string line(text);
    if (crlf)
        line += "\r\n";
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace qoru
