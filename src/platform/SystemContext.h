// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

/// The operating system's name and version text for the analytics context. Any thread may call.
namespace qoru::segment::context {

/// "Linux".
std::string os_name();

/// The distribution's human-readable name and version (PRETTY_NAME of os-release, e.g.
/// "Debian GNU/Linux 12 (bookworm)"), or else the kernel's name and release from uname; empty when
/// the system reports neither. Read once per run, so every call yields the same text.
std::string os_version();

/// The PRETTY_NAME value of an os-release text (shell-style assignments, quotes and backslash
/// escapes removed); empty when it has none.
std::string pretty_name_from_os_release(std::string_view text);

} // namespace qoru::segment::context
