// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Names the tests of a case table after the cases' `name` members.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace qoru::vael::ui::testing {

struct CaseName {
    template <typename Case> std::string operator()(const ::testing::TestParamInfo<Case>& row) const
    {
        return row.param.name;
    }
};

// Prints a table row as its name in test listings; a test file brings it into its own namespace
// with `using qoru::vael::ui::testing::PrintTo;` so that its rows find it.
template <typename Case>
requires requires(const Case& row)
{
    row.name;
}
void PrintTo(const Case& row, std::ostream* out)
{
    *out << row.name;
}

} // namespace qoru::vael::ui::testing
