#!/usr/bin/env bash
# Starts the windowed game. Without a display there is nothing to open a window on: say so and
# point to the headless run instead of failing silently.
set -euo pipefail
GAME="${1:-build/bin/game}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display (DISPLAY and WAYLAND_DISPLAY are empty), so the game cannot open a window." >&2
  echo "play: run 'make autoplay' to play the game without a window," >&2
  echo "play: or start a virtual display: xvfb-run -s \"-screen 0 1280x720x24\" make play" >&2
  exit 2
fi
if [ ! -x "$GAME" ]; then
  echo "play: $GAME is not built (SDL2, libepoxy and fontconfig are needed); run 'make build'" >&2
  exit 1
fi
exec "$GAME"
