// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <string>

namespace qoru::dsp {

/// Diagnostics hooks of the DSP utilities. The output functions deliberately print nothing in
/// this program; the switches are kept (process-wide, any thread) so callers need not change.
class TalsenDebug {
public:
    TalsenDebug() = delete;

    template <typename... Args>
    static void info(const char* /*category*/, const char* /*format*/, Args&&... /*args*/)
    {
    }
    template <typename... Args>
    static void info(const std::string& /*category*/, const std::string& /*message*/, Args&&... /*args*/)
    {
    }
    template <typename... Args>
    static void standardInfo(const char* /*category*/, const char* /*file*/, int /*line*/,
        const char* /*format*/, Args&&... /*args*/)
    {
    }
    template <typename... Args>
    static void standardInfo(const std::string& /*category*/, const std::string& /*file*/, int /*line*/,
        const std::string& /*format*/, Args&&... /*args*/)
    {
    }

    static void enableAllInfoCategories();
    static void enableStandardInfoCategories();
    static void disableStandardInfoCategories();

    /// Accepted and ignored: categories are not tracked.
    static void enableInfoCategory(const std::string& name);
    static void disableInfoCategory(const std::string& name);
    static void disableAllInfoCategories();
    static void disableAllNonStandardInfoCategories();

    static bool allNonStandardCategoriesEnabled() { return s_allNonStandardCategoriesEnabled; }
    static bool standardCategoriesEnabled() { return s_standardCategoriesEnabled; }

private:
    static inline std::atomic<bool> s_allNonStandardCategoriesEnabled { false };
    static inline std::atomic<bool> s_standardCategoriesEnabled { false };
};

} // namespace qoru::dsp
