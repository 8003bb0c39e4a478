// SPDX-License-Identifier: GPL-3.0-or-later
// The root component's wiring: its reactions to the view models' properties and signals.
#include "shell/root/RootLevelComponent.h"

namespace qoru::vael::ui {

void RootLevelComponent::configureCallbacks()
{
}

} // namespace qoru::vael::ui
