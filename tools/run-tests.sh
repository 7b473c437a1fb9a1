#!/usr/bin/env bash
# Runs every test of one build folder and prints a summary a person can scan (tools/test_summary.py):
# one row per module, the slowest tests, each failure with the end of its output. On a terminal
# ctest shows one progress line and the output of failures; elsewhere (CI, a captured log) only
# the summary is printed, the whole output kept in BUILD_DIR/Testing/test.log. Arguments after the folder go to ctest.
set -uo pipefail
BUILD_DIR="${1:?usage: run-tests.sh BUILD_DIR [ctest options]}"
shift
JOBS="${JOBS:-$(nproc)}"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$BUILD_DIR" || exit 1
mkdir -p Testing
log="$PWD/Testing/test.log"
junit="$PWD/Testing/results.xml"
rm -f "$junit"
if [ -t 1 ]; then
  ctest -j "$JOBS" --progress --output-on-failure --output-junit "$junit" "$@"
  rc=$?
  log="the output above"
else
  ctest -j "$JOBS" --output-on-failure --output-junit "$junit" "$@" > "$log" 2>&1
  rc=$?
fi
[ -f "$junit" ] || { cat "$log"; echo "run-tests: ctest wrote no results (exit $rc)"; exit 1; }
python3 "$ROOT/tools/test_summary.py" "$junit" "$log" || exit 1
exit "$rc"
