#!/usr/bin/env bash
# The windowed game's soak: the automatic player plays the level list over and over through the
# game's own window and mouse events, on a virtual X server with software GL, for SOAK_SECONDS
# (default 1800, half an hour). The game's resident memory (VmRSS) is read every SOAK_INTERVAL
# seconds (default 60); the run passes when the game played, quit cleanly on SIGTERM and its
# memory grew by at most SOAK_GROWTH_KB (default 10240) from the first sample after the warm-up of
# SOAK_WARMUP seconds (default 300: the first levels fill the caches of the driver and the game).
# Usage: tools/soak-game.sh [GAME]   (default build/bin/game). Exit 77 when there is no Xvfb.
set -uo pipefail
cd "$(dirname "$0")/.."
GAME="${1:-build/bin/game}"
SECONDS_TO_RUN="${SOAK_SECONDS:-1800}"
INTERVAL="${SOAK_INTERVAL:-60}"
GROWTH_KB="${SOAK_GROWTH_KB:-10240}"
WARMUP="${SOAK_WARMUP:-300}"
command -v xvfb-run >/dev/null || { echo "soak-game: no xvfb-run: skipped"; exit 77; }
[ -x "$GAME" ] || { echo "soak-game: no game binary at $GAME (make build)"; exit 1; }

out=$(mktemp)
samples=$(mktemp)
home=$(mktemp -d)
trap 'rm -rf "$out" "$samples" "$home"' EXIT
# Runs inside xvfb-run: starts the game, samples its VmRSS, then asks it to quit as a desktop does.
inner='
out="$1"; samples="$2"; seconds="$3"; interval="$4"; shift 4
LD_PRELOAD="${GAME_PRELOAD:-}" "$@" > "$out" 2>&1 &
pid=$!
for _ in $(seq 1 300); do grep -q "window open" "$out" && break; kill -0 $pid 2>/dev/null || break; sleep 0.1; done
start=$(date +%s)
while kill -0 $pid 2>/dev/null; do
  now=$(date +%s)
  rss=$(sed -n "s/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p" /proc/$pid/status 2>/dev/null)
  [ -n "$rss" ] && echo "$((now - start)) $rss" >> "$samples"
  [ $((now - start)) -ge "$seconds" ] && break
  left=$((seconds - (now - start)))
  sleep $(( left < interval ? left : interval ))
done
kill -TERM $pid 2>/dev/null
for _ in $(seq 1 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && { kill -KILL $pid; echo "game did not quit" >> "$out"; exit 1; }
wait $pid
'
# Enough passes over the list for days; SIGTERM ends the run. Progress stays in memory.
XDG_DATA_HOME="$home" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
  xvfb-run -a -s "-screen 0 1280x720x24" bash -c "$inner" soak "$out" "$samples" "$SECONDS_TO_RUN" "$INTERVAL" \
  "$GAME" --autoplay --loops 100000
rc=$?
grep -v "^autoplay: [0-9.]* s: tap" "$out" | tail -n 5
levels=$(grep -c "^autoplay: level loaded" "$out")
echo "soak-game: $levels levels loaded; resident memory (seconds kB):"
sed 's/^/  /' "$samples"
[ $rc -eq 0 ] || { echo "soak-game: FAIL: exit code $rc"; exit 1; }
grep -q "window open.*automatic player" "$out" || { echo "soak-game: FAIL: the window did not open"; exit 1; }
[ "$levels" -gt 0 ] || { echo "soak-game: FAIL: no level was played"; exit 1; }
[ -s "$samples" ] || { echo "soak-game: FAIL: no memory sample"; exit 1; }
first=$(head -n 1 "$samples" | cut -d' ' -f2)
last=$(tail -n 1 "$samples" | cut -d' ' -f2)
max=$(cut -d' ' -f2 "$samples" | sort -n | tail -n 1)
echo "soak-game: resident memory first $first kB, last $last kB, max $max kB"
# Under the sanitizers freed blocks wait in a quarantine of hundreds of MB: the resident set
# says nothing of leaks there (LeakSanitizer does, at exit).
if [ -n "${ASAN_OPTIONS:-}" ]; then echo "soak-game: PASS (memory growth not judged under the sanitizers)"; exit 0; fi
warm=$(awk -v w="$WARMUP" '$1 >= w { print $2; exit }' "$samples")
warm=${warm:-$first}
echo "soak-game: from the warm-up's end ($WARMUP s) to the last sample: $warm kB to $last kB"
[ $((last - warm)) -le "$GROWTH_KB" ] || { echo "soak-game: FAIL: grew by $((last - warm)) kB after the warm-up"; exit 1; }
echo "soak-game: PASS"
