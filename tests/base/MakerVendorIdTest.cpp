// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/MakerVendorId.h"

#include "LogCapture.h"
#include "ScopedEnv.h"

#include <gtest/gtest.h>

namespace {

// Runs a table of environment values through maker_vendor_id() and checks the id returned and
// whether a line was logged. Unset and empty text give the default quietly, while refused text
// such as 0x10000, one past 16 bits, gives the default and one logged line.
TEST(MakerVendorId, TheSettingOverridesTheDefaultOnlyWhenItIsAVendorId)
{
    // Starts unset; its destructor puts the caller's value back after the last row.
    qoru::testing::ScopedEnv setting("VAEL_MAKER_VENDOR_ID", nullptr);
    const struct {
        const char* text; // null: unset
        std::uint16_t expected;
        bool warns;
    } cases[] = {
        { nullptr, qoru::default_maker_vendor_id, false },
        { "", qoru::default_maker_vendor_id, false },
        { "0x1234", 0x1234, false },
        { "0XABCD", 0xABCD, false },
        { "4660", 0x1234, false },
        { "0xFFFF", 0xFFFF, false },
        { "0", qoru::default_maker_vendor_id, true },
        { "0x10000", qoru::default_maker_vendor_id, true },
        { "12ab", qoru::default_maker_vendor_id, true },
        { "-1", qoru::default_maker_vendor_id, true },
        { "0x12 ", qoru::default_maker_vendor_id, true },
    };
    for (const auto& c : cases) {
        setting.set(c.text);
        // Built anew for each row, so the count below covers this row alone.
        qoru::testing::LogCapture log;
        EXPECT_EQ(qoru::maker_vendor_id(), c.expected) << (c.text ? c.text : "(unset)");
        EXPECT_EQ(log.lines().size(), c.warns ? 1u : 0u) << (c.text ? c.text : "(unset)");
    }
}

} // namespace
