#!/usr/bin/env bash
# The headless soak: one autoplay process plays 500 levels under AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer (the build-sanitize/ tree of make test-sanitize),
# printing its resident memory and heap in use every 25 levels. It passes when the run finished
# every level with no sanitizer report, the heap in use grew by at most SOAK_HEAP_GROWTH_KB
# (default 2048) and the resident memory after the first 100 levels by at most SOAK_GROWTH_KB
# (default 32768). By default it plays the whole list, every shipped level from the tutorial on,
# 56 times (504 levels): each pass starts the game afresh (a whole scene torn down and loaded
# again) and moves from one level to the next inside it.
# SOAK_ARGS replaces the playing options, e.g. SOAK_ARGS="--levels 1-8 --loops 63" for one game
# that never restarts (the list wraps from its last entry back to 1), or
# SOAK_ARGS="--levels 0-2 --loops 167 --skill 3" through the tutorial on every pass.
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
BUILD_DIR="${SANITIZE_BUILD_DIR:-build-sanitize}"
JOBS="${JOBS:-$(nproc)}"
ARGS="${SOAK_ARGS:---loops 56}"
GROWTH_KB="${SOAK_GROWTH_KB:-32768}"
HEAP_GROWTH_KB="${SOAK_HEAP_GROWTH_KB:-2048}"
FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

set -e
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_EXE_LINKER_FLAGS="$FLAGS" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target autoplay
set +e

# As in test-sanitize.sh: LeakSanitizer only where the machine lets it stop threads.
leaks=1
probe_dir=$(mktemp -d)
out=$(mktemp)
trap 'rm -rf "$probe_dir" "$out"' EXIT
echo 'int main(void) { return 0; }' > "$probe_dir/probe.c"
clang -fsanitize=address "$probe_dir/probe.c" -o "$probe_dir/probe"
if ! ASAN_OPTIONS=detect_leaks=1 "$probe_dir/probe" >/dev/null 2>&1; then
  leaks=0
  echo "soak: LeakSanitizer cannot run on this machine; leaks are not checked"
fi
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=$leaks:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1:detect_odr_violation=2"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:report_error_type=1"
export LSAN_OPTIONS="suppressions=$ROOT/tools/lsan.supp:print_suppressions=0"

start=$(date +%s)
# shellcheck disable=SC2086
"$BUILD_DIR/bin/autoplay" $ARGS --rss-every 25 > "$out" 2>&1
rc=$?
wall=$(( $(date +%s) - start ))
grep -E "Sanitizer|runtime error" -A 30 "$out" | head -n 60
tail -n 1 "$out"
grep "resident memory" "$out" | sed 's/^autoplay: /  /'
[ $rc -eq 0 ] || { echo "soak: FAIL: autoplay exited with $rc after $wall s"; exit 1; }
if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error" "$out"; then echo "soak: FAIL: a sanitizer report"; exit 1; fi
# "resident memory after N levels: R kB, heap in use H kB"
rss=$(grep "resident memory" "$out" | sed 's/.*: \([0-9]*\) kB, heap.*/\1/')
heap=$(grep "resident memory" "$out" | sed 's/.*heap in use \([0-9-]*\) kB$/\1/')
[ -n "$rss" ] || { echo "soak: FAIL: no memory sample"; exit 1; }
summary() { echo "first $(echo "$1" | head -n 1) kB, last $(echo "$1" | tail -n 1) kB, max $(echo "$1" | sort -n | tail -n 1) kB"; }
echo "soak: resident memory $(summary "$rss"); heap in use $(summary "$heap"); $wall s of wall time"
# The heap in use from the first sample on; the resident set only once AddressSanitizer's
# quarantine of freed blocks has filled (256 MB, within the first 100 levels).
heap_growth=$(( $(echo "$heap" | tail -n 1) - $(echo "$heap" | head -n 1) ))
warm=$(echo "$rss" | sed -n 4p)
rss_growth=$(( $(echo "$rss" | tail -n 1) - ${warm:-$(echo "$rss" | head -n 1)} ))
echo "soak: heap in use grew by $heap_growth kB; resident memory after 100 levels grew by $rss_growth kB"
[ "$heap_growth" -le "$HEAP_GROWTH_KB" ] || { echo "soak: FAIL: the heap in use grew by $heap_growth kB"; exit 1; }
[ "$rss_growth" -le "$GROWTH_KB" ] || { echo "soak: FAIL: resident memory grew by $rss_growth kB"; exit 1; }
echo "soak: PASS"
