// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/MakerVendorId.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>

int main()
{
    // A warning about an unusable setting goes to standard error; the id alone to standard output.
    spdlog::set_default_logger(spdlog::stderr_logger_mt("vendor-id"));
    std::printf("%04x\n", static_cast<unsigned>(qoru::maker_vendor_id()));
    return 0;
}
