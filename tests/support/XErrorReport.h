// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Without a window manager a new window's properties can draw X errors (an atom no one defined);
// Xlib's own handler would end the process, and JUCE installs its handler only in applications.
// After this call each X error is reported on stderr and the run goes on.
void vael_report_x_errors();
