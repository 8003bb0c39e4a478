// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into the fuzz targets that use the amplifier link, in place of the link's diagnostic writer
// (the linker then takes no object of the link library for it): a run on malformed reports would
// otherwise write lines to standard error as fast as it runs. Protobuf's parse errors go too.
#include "FuzzSupport.h"
#include "link/LinkDiagnostic.h"

#include <google/protobuf/stubs/logging.h>

namespace qoru {

void link_diagnostic(std::string_view, bool)
{
}

namespace fuzz {

void silence_link_logging()
{
    silence_logging();
    google::protobuf::SetLogHandler(nullptr);
}

} // namespace fuzz
} // namespace qoru
