// SPDX-License-Identifier: GPL-3.0-or-later
// The identity statics of App, apart from the object graph: the analytics facade and the layers'
// tests ask for them without building (or linking) any member of the graph.
#include "app/App.h"

namespace qoru::vael::ui {

std::string App::name()
{
    return "Talsen Vael VX Desktop";
}

std::string App::version()
{
    return VAEL_APP_VERSION;
}

std::string App::versionWithBuild()
{
    return VAEL_APP_VERSION "." VAEL_APP_BUILD;
}

std::string App::buildYear()
{
    return VAEL_APP_BUILD_YEAR;
}

std::string App::manufacturer()
{
    return VAEL_MANUFACTURER;
}

bool App::productionBuild()
{
    return true;
}

} // namespace qoru::vael::ui
