// SPDX-License-Identifier: GPL-3.0-or-later
// How long tests wait. Every deadline a test waits on, and every time-out it hands to the code
// under test that must not run out in a passing run (an acknowledgement, a restore), is written
// for a plain build on a busy machine and goes through deadline(), which stretches it for the
// sanitizer builds, whose code runs several times slower. A longer deadline costs nothing while
// the test passes: waits end as soon as their condition holds.
#pragma once

#include <chrono>
#include <thread>

namespace qoru::test {

// GCC names the sanitizer with a macro, clang answers __has_feature.
#if defined(__SANITIZE_THREAD__)
inline constexpr int deadlineScale = 10;
#elif defined(__SANITIZE_ADDRESS__)
inline constexpr int deadlineScale = 4;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr int deadlineScale = 10;
#elif __has_feature(address_sanitizer)
inline constexpr int deadlineScale = 4;
#else
inline constexpr int deadlineScale = 1;
#endif
#else
inline constexpr int deadlineScale = 1;
#endif

/// `plain`, a deadline for a plain build, as the deadline of this build.
template <typename Rep, typename Period>
constexpr std::chrono::milliseconds deadline(std::chrono::duration<Rep, Period> plain)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(plain) * deadlineScale;
}

/// Waits until `condition` holds, checking it every millisecond, for at most `limit` (a value
/// from deadline()); whether it held in the end.
template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = deadline(std::chrono::seconds(10)))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace qoru::test
