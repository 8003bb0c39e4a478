#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs scripts/install-desktop into a throwaway home and rules folder and checks what it installed.
# Usage: install-desktop-test.sh <source folder> <build folder>
set -uo pipefail
source_dir="$1"
build_dir="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
passed=0
failed=0
check() { # check <description> <command...>
  local what="$1"
  shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $what" >&2; fi
}

install_into() { # install_into <name> <vendor setting> <editor path>
  local home="$scratch/$1"
  mkdir -p "$home"
  env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" \
    VAEL_BUILD_DIR="$build_dir" VAEL_UDEV_RULES_DIR="$home/rules" VAEL_MAKER_VENDOR_ID="$2" \
    bash "$source_dir/scripts/install-desktop" "$3" 2>"$home/log"
}

# A vendor id setting and an editor path with a space in it.
editor="$scratch/my build/TalsenVael"
check "installs" install_into set 0x12ab "$editor"
home="$scratch/set"
entry="$home/.local/share/applications/TalsenVael.desktop"
check "the entry runs the editor with the link" grep -qxF "Exec=\"$editor\" %u" "$entry"
check "the entry handles the sign-in scheme" grep -qxF "MimeType=x-scheme-handler/talsenvael;" "$entry"
check "the entry is valid" desktop-file-validate "$entry"
check "the scheme is registered" test "$(HOME="$home" env -u XDG_CONFIG_HOME -u XDG_DATA_HOME xdg-mime query default x-scheme-handler/talsenvael)" = "TalsenVael.desktop"
rule="$home/rules/70-talsen-vael.rules"
check "the rule names the vendor id of the setting" grep -qxF 'SUBSYSTEM=="hidraw", ATTRS{idVendor}=="12ab", TAG+="uaccess"' "$rule"
check "the rule is readable by udev" test "$(stat -c %a "$rule")" = 644

# An unusable setting: the rule follows the link, which warns and uses the default.
default_id="$(env -u VAEL_MAKER_VENDOR_ID "$build_dir/tools/maker_vendor_id/vael-maker-vendor-id")"
check "installs with an unusable setting" install_into unusable nonsense "$editor"
check "the rule holds the default vendor id" grep -qF "ATTRS{idVendor}==\"$default_id\"" "$scratch/unusable/rules/70-talsen-vael.rules"

# A path the entry cannot quote safely is refused and nothing is installed.
fails() { ! "$@"; }
check "refuses an unsafe path" fails install_into unsafe 0x12ab "$scratch/\$(touch pwned)/TalsenVael"
check "installs nothing for an unsafe path" test ! -e "$scratch/unsafe/.local/share/applications/TalsenVael.desktop" -a ! -e "$scratch/unsafe/rules"

echo "install-desktop: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
