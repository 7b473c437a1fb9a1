#!/usr/bin/env bash
# The screens tool: the windowed game plays the level list with the automatic player (seed 1, a
# fixed frame time) on its own virtual X server with software GL, once in a 1280 x 720 window and
# once in a 720 x 1280 one, and writes its fixed set of pictures (the table in
# src/app/frontend/ScreenShots.cpp) as OUT/landscape_<name>.png and OUT/portrait_<name>.png.
# The same seed and data give the same pictures. Usage: tools/screens.sh [GAME] [OUT]
# (default build/bin/game and build/screens). docs/screens/ is a copy of a run's pictures.
set -uo pipefail
cd "$(dirname "$0")/.."
GAME="${1:-build/bin/game}"
OUT="${2:-build/screens}"
command -v xvfb-run >/dev/null || { echo "screens: needs xvfb-run (apt-get install xvfb)"; exit 1; }
[ -x "$GAME" ] || { echo "screens: no game binary at $GAME (make build)"; exit 1; }
mkdir -p "$OUT"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
status=0
for size in 1280x720 720x1280; do
  log="$OUT/screens-$size.log"
  # The player's own progress and settings stay untouched: the game gets an empty data home.
  XDG_DATA_HOME="$home" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s "-screen 0 ${size}x24" "$GAME" --window "$size" --screens "$OUT" > "$log" 2>&1
  rc=$?
  shots=$(grep -c "^screens: $OUT" "$log")
  echo "screens: $size: $shots pictures ($log)"
  grep "^screens: the run ended\|^screens: cannot" "$log"
  [ $rc -eq 0 ] || { echo "screens: FAIL: the game exited with $rc in $size"; status=1; }
done
[ $status -eq 0 ] && echo "screens: pictures in $OUT/"
exit $status
