// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/TalsenDebug.h"

namespace qoru::dsp {

// Sets and clears two process-wide atomic switches; the functions that take a category name, and
// the remaining disable functions, change nothing.
void TalsenDebug::enableAllInfoCategories()
{
    // Two separate atomic stores, so another thread can briefly see one switch on without the
    // other.
    s_allNonStandardCategoriesEnabled = true;
    s_standardCategoriesEnabled = true;
}

void TalsenDebug::enableStandardInfoCategories()
{
    s_standardCategoriesEnabled = true;
}

void TalsenDebug::disableStandardInfoCategories()
{
    s_standardCategoriesEnabled = false;
}

void TalsenDebug::enableInfoCategory(const std::string& /*name*/)
{
}

void TalsenDebug::disableInfoCategory(const std::string& /*name*/)
{
}

void TalsenDebug::disableAllInfoCategories()
{
}

void TalsenDebug::disableAllNonStandardInfoCategories()
{
}

} // namespace qoru::dsp
