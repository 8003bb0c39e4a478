// SPDX-License-Identifier: GPL-3.0-or-later
// The source that the suites' shared precompiled headers are built with; it adds nothing else.
