// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/ApplicationVersion.h"

namespace qoru::connect {

std::string application_version()
{
    return VAEL_VERSION_STRING;
}

} // namespace qoru::connect
