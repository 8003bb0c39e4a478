// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ITaper.h"

#include <memory>

namespace qoru::dsp {

/// The code of the linear taper, the default wherever a definition names no taper.
inline constexpr const char* kDefaultTaper = "t50";

/// One record of the table of named tapers: a code, its S-curve code and the base.
struct TaperRecord {
    const char* code;
    const char* sCurveCode;
    float base;
};

/// The 32 named tapers, 16 rows of two records: the first record of a row resolves to an
/// exponential taper, the second to a logarithmic one, each with or without the S-curve.
/// With these bases "tNN" gives NN/100 at mid-travel and "tNNr" gives 1 - NN/100; a code and the
/// same code with "i" appended are inverses of each other.
extern const TaperRecord taperData[32];

/// The taper a definition names by code ("t50", "t20r", "t30si", ...), chosen once at
/// construction and never changed, so one instance may be shared by any number of parameters
/// and threads. Owns its taper.
class StandardTaper {
public:
    /// Never fails: a code that is not in the table (including the empty code and nullptr) gives
    /// the linear taper.
    explicit StandardTaper(const char* code);

    StandardTaper(const StandardTaper&) = delete;
    StandardTaper& operator=(const StandardTaper&) = delete;

    float calc(float x) const { return m_taper->calc(x); }
    float invert(float y) const { return m_taper->invert(y); }

    /// The chosen taper.
    const ITaper& taper() const { return *m_taper; }

private:
    std::unique_ptr<ITaper> m_taper;
};

} // namespace qoru::dsp
