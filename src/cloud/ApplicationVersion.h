// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace qoru::connect {

/// The editor's version as the build sets it ("1.2.3"), the one source of every version the cloud
/// client reports to the services.
std::string application_version();

} // namespace qoru::connect
