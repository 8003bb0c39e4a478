// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/RobotInterface.h"

namespace qoru::vael {

// An empty Driver completes the type here, which driver_'s unique_ptr needs for the destructor
// below.
struct RobotInterface::Driver { };

RobotInterface::RobotInterface(ui::App&) { }

RobotInterface::~RobotInterface() = default;

void RobotInterface::setQuitHandler(std::function<bool()>) { }

} // namespace qoru::vael
