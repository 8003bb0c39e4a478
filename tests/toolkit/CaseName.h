// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Names the tests of a case table after the cases' `name` members.
#include <gtest/gtest.h>

#include <string>

namespace qoru::vael::ui::testing {

struct CaseName {
    template <typename Case> std::string operator()(const ::testing::TestParamInfo<Case>& row) const
    {
        return row.param.name;
    }
};

} // namespace qoru::vael::ui::testing
