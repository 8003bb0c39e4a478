// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Readable failure messages for the framework's geometry and colour values.
#include <juce_gui_basics/juce_gui_basics.h>

#include <ostream>

namespace juce {

inline void PrintTo(const Rectangle<int>& r, std::ostream* out)
{
    *out << "(" << r.getX() << ", " << r.getY() << ", " << r.getWidth() << ", " << r.getHeight() << ")";
}

inline void PrintTo(const Point<int>& p, std::ostream* out)
{
    *out << "(" << p.x << ", " << p.y << ")";
}

inline void PrintTo(const Colour& c, std::ostream* out)
{
    *out << c.toDisplayString(true).toStdString();
}

} // namespace juce
