#!/usr/bin/env bash
# Builds the whole project a second time, in build-sanitize/, with AddressSanitizer and
# UndefinedBehaviorSanitizer (and LeakSanitizer where the machine lets it run), and runs every
# test there. The first report stops the process that made it: nothing is recovered from.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
BUILD_DIR="${SANITIZE_BUILD_DIR:-build-sanitize}"
JOBS="${JOBS:-$(nproc)}"
FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_EXE_LINKER_FLAGS="$FLAGS" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"

# LeakSanitizer needs to stop the process's threads (ptrace); some containers forbid that.
leaks=1
probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT
echo 'int main(void) { return 0; }' > "$probe_dir/probe.c"
clang -fsanitize=address "$probe_dir/probe.c" -o "$probe_dir/probe"
if ! ASAN_OPTIONS=detect_leaks=1 "$probe_dir/probe" >/dev/null 2>&1; then
  leaks=0
  echo "test-sanitize: LeakSanitizer cannot run on this machine; leaks are not checked"
fi

# Mesa unloads its driver when the game closes its window; whatever the driver still held then
# looks leaked from an unknown module. Preloaded into the windowed game's test, the driver stays
# mapped, so its blocks are still reachable and the reports that remain name their library.
for driver in /usr/lib/*/dri/swrast_dri.so; do [ -e "$driver" ] && export GAME_PRELOAD="$driver"; done

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=$leaks:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1:detect_odr_violation=2"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:report_error_type=1"
export LSAN_OPTIONS="suppressions=$ROOT/tools/lsan.supp:print_suppressions=0"
JOBS="$JOBS" "$ROOT/tools/run-tests.sh" "$BUILD_DIR"
