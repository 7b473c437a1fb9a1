#!/usr/bin/env bash
# Fuzzes the authored-data loader and checker with libFuzzer for FUZZ_SECONDS (default 60):
# builds build-fuzz/ with clang (AddressSanitizer and UndefinedBehaviorSanitizer on), seeds the
# run with the shipped data/ files, keeps what it learns in tests/fuzz/corpus/ and leaves any
# crashing or hanging input in build-fuzz/artifacts/ (and exits non-zero).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=build-fuzz
JOBS="${JOBS:-$(nproc)}"
SECONDS_TO_RUN="${FUZZ_SECONDS:-60}"
CORPUS=tests/fuzz/corpus
FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"

cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOLDIER_ZONES_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target fuzz_data_file

# Seeds: the shipped files, flattened; the dictionary: our own tokens and every quoted word of data/.
rm -rf "$BUILD_DIR/seeds" "$BUILD_DIR/corpus.merged"
mkdir -p "$BUILD_DIR/seeds" "$BUILD_DIR/artifacts" "$CORPUS"
find data -name '*.json' | while read -r f; do cp "$f" "$BUILD_DIR/seeds/$(echo "$f" | tr / _)"; done
{
  cat tests/fuzz/json.dict
  grep -rhoE '"[A-Za-z_][A-Za-z0-9_ ./-]{0,40}"' data --include='*.json' | sort -u | sed 's/"/\\"/g; s/.*/"&"/'
} > "$BUILD_DIR/fuzz.dict"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
set +e
"$BUILD_DIR/bin/fuzz_data_file" -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2048 \
  -max_len=65536 -dict="$BUILD_DIR/fuzz.dict" -artifact_prefix="$BUILD_DIR/artifacts/" \
  -print_final_stats=1 "$CORPUS" "$BUILD_DIR/seeds" 2>&1 | tee "$BUILD_DIR/last-run.log" | grep -vE '^#[0-9]+\s+(NEW|REDUCE|pulse)|^\s+NEW_FUNC'
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] || { echo "fuzz: the run found a fault; the input is in $BUILD_DIR/artifacts/"; exit "$status"; }

# Keep the corpus small: only the inputs that add coverage stay.
mkdir -p "$BUILD_DIR/corpus.merged"
"$BUILD_DIR/bin/fuzz_data_file" -merge=1 -timeout=10 -rss_limit_mb=2048 "$BUILD_DIR/corpus.merged" "$CORPUS" \
  >"$BUILD_DIR/merge.log" 2>&1
find "$CORPUS" -type f ! -name .keep -delete
cp "$BUILD_DIR/corpus.merged"/* "$CORPUS"/ 2>/dev/null || true
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD_DIR/last-run.log")
echo "fuzz: $runs inputs in $SECONDS_TO_RUN s ($((runs / SECONDS_TO_RUN)) per second), no fault; corpus: $(find "$CORPUS" -type f ! -name .keep | wc -l) files"
