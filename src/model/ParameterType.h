// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace qoru::vael::model {

/// The value kind of a parameter model; the device facade and the views branch on it.
enum ParameterType : int {
    kParameterContinuous = 0,
    kParameterDiscrete = 1,
    kParameterList = 2,
    kParameterListBool = 3,
    kParameterNone = 4,
};

} // namespace qoru::vael::model
