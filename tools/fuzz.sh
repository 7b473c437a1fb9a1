#!/usr/bin/env bash
# Fuzzes with libFuzzer (build-fuzz/, clang, AddressSanitizer and UndefinedBehaviorSanitizer on):
# the data loader and checker for FUZZ_SECONDS (default 60), then the autoplay tape reader and
# the preference store for a sixth of that each. Each fuzzer starts from a copy of its tracked
# corpus (tests/fuzz/corpus*/) in build-fuzz/work/, seeded too with the shipped data/ files, and
# never writes the tracked corpus: FUZZ_MERGE=1 merges what a run learnt back into it (minimised;
# commit it). Inputs may grow to the data files' size limit. A crashing or hanging input lands in
# build-fuzz/artifacts/ and the run exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=build-fuzz
JOBS="${JOBS:-$(nproc)}"
SECONDS_TO_RUN="${FUZZ_SECONDS:-60}"
MERGE="${FUZZ_MERGE:-0}"
MAX_LEN=1048576  # DataLimits::MAX_FILE_BYTES
FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"

cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOLDIER_ZONES_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target fuzz_data_file fuzz_tape fuzz_preferences

# Seeds: the shipped files, flattened; the dictionary: our own tokens and every quoted word of data/.
rm -rf "$BUILD_DIR/seeds" "$BUILD_DIR/work"
mkdir -p "$BUILD_DIR/seeds" "$BUILD_DIR/artifacts" "$BUILD_DIR/work"
find data -name '*.json' | while read -r f; do cp "$f" "$BUILD_DIR/seeds/$(echo "$f" | tr / _)"; done
{
  cat tests/fuzz/json.dict
  grep -rhoE '"[A-Za-z_][A-Za-z0-9_ ./-]{0,40}"' data --include='*.json' | sort -u | sed 's/"/\\"/g; s/.*/"&"/'
} > "$BUILD_DIR/fuzz.dict"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# fuzz NAME TRACKED_CORPUS SECONDS [extra seeds and options]
fuzz() {
  local name=$1 tracked=$2 seconds=$3
  shift 3
  local work="$BUILD_DIR/work/$name"
  mkdir -p "$work" "$tracked"
  cp -r "$tracked"/. "$work"/ 2>/dev/null || true
  rm -f "$work/.keep"
  set +e
  "$BUILD_DIR/bin/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$MAX_LEN" \
    -artifact_prefix="$BUILD_DIR/artifacts/$name-" -print_final_stats=1 "$@" "$work" \
    2>&1 | tee "$BUILD_DIR/last-run-$name.log" | grep -vE '^#[0-9]+\s+(NEW|REDUCE|pulse)|^\s+NEW_FUNC'
  local status=${PIPESTATUS[0]}
  set -e
  [ "$status" -eq 0 ] || { echo "fuzz: $name found a fault; the input is in $BUILD_DIR/artifacts/"; exit "$status"; }
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD_DIR/last-run-$name.log")
  echo "fuzz: $name ran $runs inputs in $seconds s, no fault"
  if [ "$MERGE" = 1 ]; then
    # Keep the tracked corpus small: only the inputs that add coverage go back.
    local merged="$BUILD_DIR/work/$name.merged"
    rm -rf "$merged"
    mkdir -p "$merged"
    "$BUILD_DIR/bin/$name" -merge=1 -timeout=10 -rss_limit_mb=2048 -max_len="$MAX_LEN" "$merged" "$work" \
      >"$BUILD_DIR/merge-$name.log" 2>&1
    find "$tracked" -type f ! -name .keep -delete
    cp "$merged"/* "$tracked"/ 2>/dev/null || true
    echo "fuzz: $name corpus merged into $tracked: $(find "$tracked" -type f ! -name .keep | wc -l) files"
  fi
}

side=$(( SECONDS_TO_RUN / 6 > 5 ? SECONDS_TO_RUN / 6 : 5 ))
fuzz fuzz_data_file tests/fuzz/corpus "$SECONDS_TO_RUN" -dict="$BUILD_DIR/fuzz.dict" "$BUILD_DIR/seeds"
fuzz fuzz_tape tests/fuzz/corpus-tape "$side"
fuzz fuzz_preferences tests/fuzz/corpus-preferences "$side"
