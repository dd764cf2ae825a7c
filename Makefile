# Front door: the two commands a player or developer needs, plus a few helpers.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_GEN   = cmake -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build play test test-asan bench clean install package contact-sheet

all: build

deps:
	@./tools/deps.sh

$(BUILD)/build.ninja:
	@$(CMAKE_GEN) -S . -B $(BUILD) >/dev/null

build: deps $(BUILD)/build.ninja
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@./tools/play.sh $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600
	@./tools/asan-if-time.sh $(ASAN_BUILD) $(JOBS)

test-asan: deps
	@QUELLORY_ASAN_FORCE=1 ./tools/asan-if-time.sh $(ASAN_BUILD) $(JOBS)

bench: deps
	@$(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DQUELLORY_BENCH=ON -S . -B build-bench >/dev/null
	@cmake --build build-bench -j $(JOBS) --target quellory_bench quellory
	@./build-bench/bench/quellory_bench
	@./bench/desktop/frames.sh build-bench/apps/desktop/quellory
	@./bench/desktop/minimised_cpu.sh build-bench/apps/desktop/quellory

# Every place, pool, jellyfish and window of the game, shot under Xvfb: build/contact/.
contact-sheet: build
	@./tools/contact-sheet $(BUILD)

install: build
	@cmake --install $(BUILD)

package: build
	@cd $(BUILD) && cpack -G DEB
	@ls $(BUILD)/quellory_*.deb

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-bench
