#!/usr/bin/env bash
# Runs the windowed game on a virtual X server with software GL for two seconds, asks it to quit
# the way a desktop does (SIGTERM, which SDL turns into a quit event) and checks that it opened
# its window, drew frames and exited cleanly, and that the quit saved the player's progress.
# Exit 77 (skipped) when there is no Xvfb. GAME_PRELOAD, when set, is preloaded into the game
# alone (the sanitizer build keeps Mesa's driver mapped that way, see tools/test-sanitize.sh).
# SDL_AUDIODRIVER (default dummy) picks the sound driver SDL tries; alsa on a machine without a
# sound card checks that the start-up prints one line about it.
set -uo pipefail
GAME="$1"
command -v xvfb-run >/dev/null || { echo "no xvfb-run: skipped"; exit 77; }
[ -x "$GAME" ] || { echo "no game binary at $GAME"; exit 1; }

out=$(mktemp)
home=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$out" "$home" "$work"' EXIT
data="$PWD/data"
inner='
LD_PRELOAD="${GAME_PRELOAD:-}" "$0" --data "$2" > "$1" 2>&1 &
pid=$!
# Wait for the window (software GL can take a moment to start), then let it run two seconds.
for _ in $(seq 1 200); do grep -q "window open" "$1" && break; kill -0 $pid 2>/dev/null || break; sleep 0.1; done
sleep 2
kill -TERM $pid 2>/dev/null
for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && { kill -KILL $pid; echo "game did not quit" >> "$1"; exit 1; }
wait $pid
'
# From an empty working folder, so that anything written beside it shows.
(cd "$work" && XDG_DATA_HOME="$home" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
  xvfb-run -a -s "-screen 0 1280x720x24" bash -c "$inner" "$GAME" "$out" "$data")
rc=$?
cat "$out"
[ $rc -eq 0 ] || { echo "FAIL: exit code $rc"; exit 1; }
grep -q "window open" "$out" || { echo "FAIL: the window did not open"; exit 1; }
# Without a sound card the sound libraries' own complaints stay out: our one line says it.
if grep -q "^ALSA lib" "$out"; then echo "FAIL: the sound library's lines reached the output"; exit 1; fi
frames=$(sed -n 's/^frames drawn: \([0-9]*\).*/\1/p' "$out")
[ -n "$frames" ] && [ "$frames" -gt 0 ] || { echo "FAIL: no frames drawn"; exit 1; }
[ -f "$home/soldier-zones/preferences.txt" ] || { echo "FAIL: quitting saved no progress"; exit 1; }
# The game writes in its own folder of the player's data and nowhere else: the store and its lock.
written=$(cd "$home" && find . -type f | sort | tr '\n' ' ')
[ "$written" = "./soldier-zones/preferences.txt ./soldier-zones/preferences.txt.lock " ] || { echo "FAIL: the game wrote $written"; exit 1; }
[ -z "$(ls -A "$work")" ] || { echo "FAIL: the game wrote into its working folder: $(ls -A "$work")"; exit 1; }
echo "PASS: $frames frames drawn, progress saved"
