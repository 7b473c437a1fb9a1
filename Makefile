# Set-up and everyday commands. Every target first makes sure the Debian packages are there.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# Extra arguments of the windowed game, e.g. PLAY_ARGS="--window 720x1280" for a portrait window.
PLAY_ARGS ?=
# Seconds of `make fuzz`.
FUZZ_SECONDS ?= 60
# 1: `make fuzz` merges what it learnt into the tracked corpus (CI leaves it at 0).
FUZZ_MERGE ?= 0

.PHONY: setup configure build test report test-sanitize soak soak-game fuzz bench bench-instr play autoplay check-data clean

setup:
	@./tools/setup.sh

configure: setup
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) -- --no-print-directory

# A table per module, the slowest tests and each failure's output; tools/run-tests.sh tells more.
test: build
	@JOBS=$(JOBS) ./tools/run-tests.sh $(BUILD_DIR)

# Every test again in build-sanitize/, under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
test-sanitize: setup
	@JOBS=$(JOBS) ./tools/test-sanitize.sh

# 500 levels of autoplay in one process under the sanitizers, resident memory flat (build-sanitize/).
soak: setup
	@JOBS=$(JOBS) ./tools/soak.sh

# Half an hour of the windowed game played by the automatic player under Xvfb, memory sampled each minute.
soak-game: build
	@./tools/soak-game.sh $(BUILD_DIR)/bin/game

# Feeds generated data files to the loader and checker for FUZZ_SECONDS, then tapes and preference
# files (build-fuzz/, from a copy of tests/fuzz/corpus*/); FUZZ_MERGE=1 merges what it learnt back.
fuzz: setup
	@JOBS=$(JOBS) FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_MERGE=$(FUZZ_MERGE) ./tools/fuzz.sh

# Every benchmark executable, each writing its JSON, merged into $(BUILD_DIR)/bench/results.json.
bench: build
	@mkdir -p $(BUILD_DIR)/bench
	@set -e; for b in $(BUILD_DIR)/bin/bench_*; do n=$$(basename $$b); echo "== $$n"; \
	  $$b --benchmark_out=$(BUILD_DIR)/bench/$$n.json --benchmark_out_format=json; done
	@python3 tools/merge_bench.py $(BUILD_DIR)/bench/bench_*.json $(BUILD_DIR)/bench/results.json

# Instructions per simulated second and per frame of the headless game under callgrind (a steady
# figure on a shared machine, where wall time moves by a third); BENCH_INSTR_ARGS are autoplay's options.
BENCH_INSTR_ARGS ?=
bench-instr: build
	@./tools/bench-instr.sh $(BUILD_DIR) $(BENCH_INSTR_ARGS)

play: build
	@./tools/play.sh $(BUILD_DIR)/bin/game $(PLAY_ARGS)

autoplay: build
	@$(BUILD_DIR)/bin/autoplay

# The balance report (autoplay --report: table, CSV, JSON in build/report/) and its chart drawn by
# gnuplot (balance.png, balance.svg). REPORT_ARGS adds options, e.g. REPORT_ARGS="--levels 1-3".
REPORT_ARGS ?=
report: build
	@$(BUILD_DIR)/bin/autoplay --report $(REPORT_ARGS)
	@gnuplot -e "folder='build/report'" tools/balance-chart.gp
	@echo "report: chart drawn to build/report/balance.png and build/report/balance.svg"

# The fixed set of screenshots in both orientations, build/screens/<orientation>_<name>.png, taken
# under its own virtual display (tools/screens.sh); the list of shots is in src/app/frontend/ScreenShots.cpp.
.PHONY: screens
screens: build
	@./tools/screens.sh $(BUILD_DIR)/bin/game $(BUILD_DIR)/screens

check-data: build
	@$(BUILD_DIR)/bin/check-data

clean:
	@rm -rf $(BUILD_DIR) build-sanitize build-fuzz
