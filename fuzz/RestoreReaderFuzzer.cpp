// SPDX-License-Identifier: GPL-3.0-or-later
// The backup-file reader on arbitrary input. The first byte chooses the mode: even values compress
// the rest first, so the reader's JSON checks are reached; odd values hand the rest over as the
// file's raw bytes, for the decompression. Every refusal must be an exception, never a crash.

#include "FuzzSupport.h"
#include "base/Compress.h"
#include "device/RestoreVX.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qoru::fuzz::silence_link_logging();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool compressFirst = (data[0] & 1) == 0;
    const auto family
        = (data[0] & 2) ? qoru::vael::interface::Device::DravikVX : qoru::vael::interface::Device::BrantorVX;
    const int qaSlots = (data[0] & 4) ? 8 : 2;
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (compressFirst) {
        std::istringstream plain(bytes);
        std::ostringstream packed;
        qoru::compress(plain, packed);
        bytes = packed.str();
    }
    std::istringstream file(bytes);
    try {
        qoru::vael::backup::RestoreVX::read(file, family, 60, qaSlots);
    } catch (const std::exception&) {
        // a refused file
    }
    return 0;
}
