# The two commands a newcomer needs:  make play   and   make test
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-release
# The fuzz harnesses are built in the sanitizer build: one clang compile serves both.
FUZZ_BUILD ?= $(ASAN_BUILD)
FUZZ_SECONDS ?= 10
# ccache is used when installed (CMake finds it; VELKARA_CCACHE=OFF leaves it out).
# Ninja where it is installed (it starts a test program's compile before the libraries it links
# are archived, which make's per-target order cannot), make otherwise. A build folder keeps the
# generator it was made with.
GENERATOR = $(if $(wildcard $(1)/CMakeCache.txt),,$(if $(shell command -v ninja),-G Ninja))

.PHONY: deps build play demo screenshots test test-fast test-asan asan-build bench fuzz fuzz-build \
	fuzz-smoke clean

deps:
	@bash scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(call GENERATOR,$(BUILD)) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKARA_BENCH=OFF

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# A window where there is a display, a headless demo where there is none.
play: build
	@bash scripts/play $(BUILD)/app/velkara

demo: build
	$(BUILD)/app/velkara --headless --frames 1800 --seed 1

# The README's pictures: each main screen as a new player reaches it, drawn by the road tests
# (tests/roads, each one's Shot calls) into a scratch folder, the main one of each copied into
# docs/screens under the name the README shows (road picture:README picture).
SHOTS := docs/screens
ROAD_SHOTS := /tmp/velkara-road-shots
MAIN_SHOTS := menu:menu run:run results:results shop:shop events-daily:events \
  festival-track:festival plantedkick-start-menu:plantedkick leaderboards:leaderboards team:team \
  team-match:teammatch snowy-zone:snowy
screenshots: build
	rm -rf $(ROAD_SHOTS) && mkdir -p $(ROAD_SHOTS) $(SHOTS)
	cd $(BUILD) && VELKARA_SHOTS_DIR=$(ROAD_SHOTS) ctest -R '^test_roads/' -j $(JOBS) --output-on-failure
	@for pair in $(MAIN_SHOTS); do shot=$${pair%%:*}; name=$${pair##*:}; \
	  cp $(ROAD_SHOTS)/$$shot.png $(SHOTS)/$$name.png || exit 1; done
	@echo "docs/screens: $(words $(MAIN_SHOTS)) pictures; every road picture in $(ROAD_SHOTS)"

test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The second compile, with clang: every library once with ASan, UBSan and the fuzzer's coverage;
# the test programs link them as they are, the fuzz harnesses add libFuzzer's driver. So CI
# compiles the whole tree with both compilers, and twice in all.
asan-build: deps
	cmake -S . -B $(ASAN_BUILD) $(call GENERATOR,$(ASAN_BUILD)) -DCMAKE_BUILD_TYPE=Debug -DVELKARA_SANITIZE=ON -DVELKARA_FUZZ=ON \
	  -DVELKARA_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-asan: asan-build
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The libFuzzer harnesses of fuzz/ (clang: coverage, ASan, UBSan), in the sanitizer build.
fuzz-build: asan-build

# Each harness for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=600 for a long run).
fuzz: fuzz-build
	@bash scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(JOBS)

# The short run CI makes: each harness about five seconds.
fuzz-smoke: fuzz-build
	@bash scripts/fuzz $(FUZZ_BUILD) 5 $(JOBS)

# Each stage in turn (GCC build, its tests, the clang build, its tests, the fuzz smoke), with the
# time of each printed at the end.
test: deps
	@JOBS=$(JOBS) BUILD=$(BUILD) ASAN_BUILD=$(ASAN_BUILD) bash scripts/test-stages

bench: deps
	cmake -S . -B $(BENCH_BUILD) $(call GENERATOR,$(BENCH_BUILD)) -DCMAKE_BUILD_TYPE=Release -DVELKARA_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) build-fuzz
