// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

namespace qoru::vael::ui {
class App;
}

namespace qoru::vael {

// The hook through which automated runs would drive the editor. This build has no automation: the
// hook holds nothing and discards the quit handler it is given.
class RobotInterface {
public:
    explicit RobotInterface(ui::App& app);
    ~RobotInterface();

    RobotInterface(const RobotInterface&) = delete;
    RobotInterface& operator=(const RobotInterface&) = delete;

    void setQuitHandler(std::function<bool()> handler);

private:
    struct Driver;
    std::unique_ptr<Driver> driver_;
};

} // namespace qoru::vael
