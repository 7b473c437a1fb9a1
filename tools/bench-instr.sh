#!/usr/bin/env bash
# Instructions, not seconds: runs the headless game under callgrind and reports the instructions
# it executed per simulated second and per frame. Wall time on a shared machine moves by a third
# from run to run; the instruction count of the same build, seed and data moves by well under a
# per cent, so this is the figure to compare before and after a change.
#
#   tools/bench-instr.sh BUILD_DIR [autoplay options...]
#
# Without options it plays the whole list, seed 1 (autoplay's default). Writes the callgrind
# profile to BUILD_DIR/bench/autoplay.callgrind (open it with callgrind_annotate or kcachegrind),
# the game's log to BUILD_DIR/bench/autoplay-instr.log and the figures to
# BUILD_DIR/bench/instr.txt, which it also prints, with the functions that cost most.
#
# Then the steady fight of bench/StressBench.cpp (BM_StressInstr/N, N live enemies, for each N of
# STRESS_SIZES, default "1000 3000"): callgrind counts only its timed frames (the warm-up runs
# uninstrumented), and the report gives the instructions per frame, a figure of the fight that the
# machine's load does not move. Profiles: BUILD_DIR/bench/stress-N.callgrind.
#
# The stress runs also simulate the data caches (a 32 KB first level and, as callgrind's last
# level, one core's 1 MB second level of the machine we measure on) and report the second-level
# misses per frame: how much of the fight's memory no longer fits near the core, again a figure
# the load does not move. `callgrind_annotate --show=Ir,DLmr,DLmw --sort=DLmr` on a profile lists
# the functions that miss most.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
shift || true
BIN="$BUILD_DIR/bin/autoplay"
OUT_DIR="$BUILD_DIR/bench"
PROFILE="$OUT_DIR/autoplay.callgrind"
LOG="$OUT_DIR/autoplay-instr.log"
REPORT="$OUT_DIR/instr.txt"
# The automatic player runs at a fixed 60 frames per simulated second.
FRAMES_PER_SECOND=60

command -v valgrind >/dev/null || { echo "bench-instr: valgrind is not installed (tools/setup.sh installs it)"; exit 1; }
[ -x "$BIN" ] || { echo "bench-instr: $BIN is missing; run make build first"; exit 1; }
mkdir -p "$OUT_DIR"

status=0
valgrind --tool=callgrind --callgrind-out-file="$PROFILE" "$BIN" "$@" >"$LOG" 2>"$LOG.valgrind" || status=$?
summary=$(grep -E '^completed [0-9]+/[0-9]+ levels' "$LOG" | tail -1 || true)
if [ -z "$summary" ]; then
  echo "bench-instr: autoplay printed no summary (exit $status); see $LOG and $LOG.valgrind"
  exit 1
fi
simulated=$(sed -E 's/.*simulated ([0-9.]+) s.*/\1/' <<<"$summary")
total=$(awk '/^(summary|totals):/ {print $2; exit}' "$PROFILE")
[ -n "$total" ] || { echo "bench-instr: no instruction total in $PROFILE"; exit 1; }

python3 - "$total" "$simulated" "$FRAMES_PER_SECOND" "$summary" "$*" >"$REPORT" <<'EOF'
import sys
total, simulated, fps = int(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3])
summary, args = sys.argv[4], sys.argv[5] or "(defaults: the whole list, seed 1, skill 2)"
frames = simulated * fps
print(f"autoplay {args}")
print(f"  {summary.split(';')[0]}")
print(f"  instructions:                  {total:,}")
print(f"  simulated seconds:             {simulated:.0f}")
print(f"  instructions per sim. second:  {total / simulated / 1e6:.2f} M")
print(f"  instructions per frame:        {total / frames / 1e3:.1f} k")
EOF
callgrind_annotate --inclusive=yes --threshold=100 "$PROFILE" 2>/dev/null | python3 -c '
import re, sys
print("  most costly functions (inclusive of what they call, share of all instructions):")
rows = 0
for line in sys.stdin:
    m = re.match(r"\s*[0-9,]+ \(\s*([0-9.]+)%\)\s+(?:[^:]*:)?(.*?)(?: \[[^]]*\])?$", line)
    if not m or re.search(r"PROGRAM TOTALS|below main|\?\?\?:0x|libc_start|__libc_start_main", line):
        continue
    # Read to the end: leaving early breaks the pipe of callgrind_annotate and fails the script.
    if rows < 25:
        print(f"    {float(m.group(1)):5.1f}%  {m.group(2)[:110]}")
    rows += 1
' >>"$REPORT"

# The stress fight, each size in its own process side by side.
STRESS_BIN="$BUILD_DIR/bin/bench_StressBench"
# Timed frames of BM_StressInstr (INSTR_FRAMES in bench/StressBench.cpp).
STRESS_FRAMES=120
# First-level instruction and data caches, and the second level as callgrind's last level.
CACHES="--I1=32768,8,64 --D1=32768,8,64 --LL=1048576,8,64"
if [ -x "$STRESS_BIN" ]; then
  pids=()
  for n in ${STRESS_SIZES:-1000 3000}; do
    valgrind --tool=callgrind --instr-atstart=no --cache-sim=yes $CACHES \
      --callgrind-out-file="$OUT_DIR/stress-$n.callgrind" \
      "$STRESS_BIN" --benchmark_filter="BM_StressInstr/$n/" >"$OUT_DIR/stress-$n.log" 2>&1 &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || status=$?; done
  echo "stress fight (BM_StressInstr/N, $STRESS_FRAMES frames of the steady fight after its warm-up):" >>"$REPORT"
  for n in ${STRESS_SIZES:-1000 3000}; do
    # totals: the summary line reads 0 when instrumentation starts late.
    fight=$(awk '/^totals:/ {print $2; exit}' "$OUT_DIR/stress-$n.callgrind" 2>/dev/null || true)
    if [ -z "$fight" ] || [ "$fight" = 0 ]; then
      echo "bench-instr: no instruction count for the stress fight of $n; see $OUT_DIR/stress-$n.log"
      exit 1
    fi
    # Events of the totals line, in callgrind's order: Ir Dr Dw I1mr D1mr D1mw ILmr DLmr DLmw.
    misses=$(awk '/^totals:/ {print $9 + $10; exit}' "$OUT_DIR/stress-$n.callgrind")
    awk -v n="$n" -v total="$fight" -v misses="$misses" -v frames="$STRESS_FRAMES" \
      'BEGIN { printf "  %5d enemies: %.2f M instructions, %.1f k second-level data misses per frame\n", n, total / frames / 1e6, misses / frames / 1e3 }' >>"$REPORT"
  done
else
  echo "stress fight: $STRESS_BIN is missing (make build builds it)" >>"$REPORT"
fi
cat "$REPORT"
exit "$status"
