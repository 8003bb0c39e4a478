#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test binary against a private, unlocked gnome-keyring on a private D-Bus session bus, in a
# throwaway home, so the user's own keyring is never touched. Usage: run-with-keyring.sh BINARY [ARGS...]
# Without dbus-run-session or gnome-keyring-daemon the binary still runs, and its keyring cases skip
# with the reason (install the Debian packages 'dbus' and 'gnome-keyring').
set -euo pipefail

binary=$1
shift

missing=()
command -v dbus-run-session >/dev/null 2>&1 || missing+=("dbus-run-session (package dbus)")
command -v gnome-keyring-daemon >/dev/null 2>&1 || missing+=("gnome-keyring-daemon (package gnome-keyring)")
if [ ${#missing[@]} -gt 0 ]; then
  VAEL_KEYRING_UNAVAILABLE="not installed: ${missing[*]}" exec "$binary" "$@"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/data" "$scratch/config" "$scratch/runtime"
chmod 700 "$scratch/runtime"

export HOME="$scratch" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
  XDG_RUNTIME_DIR="$scratch/runtime"
unset DISPLAY WAYLAND_DISPLAY
# The keyring's password only protects this throwaway keyring; a non-empty one makes the daemon create
# and unlock its login collection without asking anybody.
dbus-run-session -- bash -c '
  eval "$(printf "throwaway" | gnome-keyring-daemon --unlock --components=secrets)"
  export GNOME_KEYRING_CONTROL
  exec "$@"' keyring-session "$binary" "$@"
