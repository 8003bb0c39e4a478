#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command against a private Xvfb server, for UI tests that need real windows (mouse and
# keyboard dispatch, focus). The server takes a display number from a high range, never one a
# desktop or a headless test could mean (JUCE falls back to :0 when DISPLAY is unset), and ends
# with the command.
set -euo pipefail
if ! command -v Xvfb > /dev/null; then
  echo "Xvfb is missing: install the Debian package 'xvfb' (scripts/install-deps)" >&2
  exit 1
fi
scratch="$(mktemp -d)"
server=""
cleanup() {
  if [[ -n "$server" ]]; then
    kill "$server" 2> /dev/null || true
    wait "$server" 2> /dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# Parallel runs race for numbers: a taken one makes Xvfb exit at once, and the next is tried.
# Xvfb writes the number to fd 3 once it accepts connections.
first=$((200 + RANDOM % 500))
for attempt in $(seq 0 49); do
  number=$((first + attempt))
  : > "$scratch/display"
  Xvfb ":$number" -displayfd 3 -nolisten tcp -screen 0 1280x800x24 3> "$scratch/display" 2> "$scratch/server.log" &
  server=$!
  deadline=$((SECONDS + 10))
  while [[ ! -s "$scratch/display" ]] && kill -0 "$server" 2> /dev/null && ((SECONDS < deadline)); do
    sleep 0.02
  done
  [[ -s "$scratch/display" ]] && break
  kill "$server" 2> /dev/null || true
  wait "$server" 2> /dev/null || true
  server=""
done
if [[ -z "$server" ]]; then
  echo "no Xvfb server could be started" >&2
  cat "$scratch/server.log" >&2
  exit 1
fi
export DISPLAY=":$number"
export VAEL_TEST_KEEP_DISPLAY=1
"$@"
