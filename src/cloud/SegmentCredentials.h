// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace qoru::segment {

/// The analytics service's credentials, already encoded for the "Basic" scheme: a setting, read
/// from the environment variable VAEL_ANALYTICS_CREDENTIALS so that it is never kept in a file in
/// the clear. Empty when unset; the project ships none, and `Segment` then sends nothing.
std::string credentials_setting();

} // namespace qoru::segment
