// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace qoru::vael::ui {

// The root of the application state. For now it answers the editor's identity: fixed texts of the
// build, which need no App object and may be asked for on any thread, before the first App exists
// and after the last one is gone (the analytics facade reads them when it creates its client, the
// application names its settings file after name(), the about box shows the versions).
class App {
public:
    // "Talsen Vael VX Desktop"
    static std::string name();
    // The release: "1.5.0".
    static std::string version();
    // The release with its build number: "1.5.0.10743".
    static std::string versionWithBuild();
    // "2022"
    static std::string buildYear();
    // The maker's company name: the build setting VAEL_MANUFACTURER. The analytics identity store
    // uses it as the namespace of its keys.
    static std::string manufacturer();
    // True: the menu bar then keeps its "Utilities" menu hidden.
    static bool productionBuild();
};

} // namespace qoru::vael::ui
