// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The maker's vendor id setting lives in base, so that the platform's hot-plug monitor reads the
// same setting as the link.
#include "base/MakerVendorId.h"
