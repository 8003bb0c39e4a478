// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <map>
#include <string>

namespace qoru::vael::ui {

// Where toolkit components send their analytics events. The application installs the one hook
// of the process (its analytics facade) at start-up; until then, and after install({}), events
// go nowhere. The toolkit never reaches the analytics client itself.
//
// Message thread only: install before the components that track are made, and track from there.
class TrackingHook {
public:
    using Properties = std::map<std::string, std::string>;
    // Event name and its string properties.
    using Hook = std::function<void(const std::string& event, const Properties& properties)>;

    TrackingHook() = delete;

    // Replaces the installed hook (an empty one removes it).
    static void install(Hook hook);
    // Calls the installed hook, if any.
    static void track(const std::string& event, const Properties& properties = {});
};

} // namespace qoru::vael::ui
