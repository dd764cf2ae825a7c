# Front door: the two commands a player or developer needs, plus a few helpers.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# Line tables only: backtraces and profiles keep their files and lines, and the build
# takes about a third less time. DEBUG_INFO=-g for a build to step through in a debugger.
DEBUG_INFO ?= -g1
CMAKE_GEN   = cmake -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 $(DEBUG_INFO) -DNDEBUG"

.PHONY: all deps build play test test-asan bench clean install package contact-sheet fuzz

all: build

deps:
	@./tools/deps.sh

$(BUILD)/build.ninja:
	@$(CMAKE_GEN) -S . -B $(BUILD) >/dev/null

build: deps $(BUILD)/build.ninja
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@./tools/play.sh $(BUILD)

# Each step keeps its ctest log, and the run ends with the ten slowest tests of all three.
test: build
	@rm -f $(BUILD)/ctest.log $(BUILD)/ctest-kill.log $(ASAN_BUILD)/ctest.log
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600 -LE kill --output-log ctest.log
	@echo "test: kill tests (the real games killed at random moments)"
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 900 -L kill --output-log ctest-kill.log
	@./tools/asan-if-time.sh $(ASAN_BUILD) $(JOBS)
	@./tools/slowest-tests.sh main=$(BUILD)/ctest.log kill=$(BUILD)/ctest-kill.log asan=$(ASAN_BUILD)/ctest.log

test-asan: deps
	@QUELLORY_ASAN_FORCE=1 ./tools/asan-if-time.sh $(ASAN_BUILD) $(JOBS)

bench: deps
	@$(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DQUELLORY_BENCH=ON -S . -B build-bench >/dev/null
	@cmake --build build-bench -j $(JOBS) --target quellory_bench quellory
	@./build-bench/bench/quellory_bench
	@./bench/desktop/frames.sh build-bench/apps/desktop/quellory
	@./bench/desktop/minimised_cpu.sh build-bench/apps/desktop/quellory

# Each libFuzzer target for FUZZ_SECONDS (default 300), all at once; what they find
# lands in build-fuzz/findings/<target>/ and is worth adding to fuzz/corpus/.
FUZZ_SECONDS ?= 300
fuzz: deps
	@CC=clang CXX=clang++ $(CMAKE_GEN) -DQUELLORY_FUZZ=ON -DQUELLORY_DESKTOP=OFF -S . -B build-fuzz >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@./tools/fuzz.sh build-fuzz $(FUZZ_SECONDS)

# Every place, pool, jellyfish and window of the game, shot under Xvfb: build/contact/.
contact-sheet: build
	@./tools/contact-sheet $(BUILD)

# The layout in .clang-format, over every tracked C++ file: format-check names the files
# it would change (and fails if there are any), format rewrites them. The layout is
# that of Debian 12's clang-format (14); another version may break a few lines otherwise.
.PHONY: format format-check
CLANG_FORMAT ?= clang-format
CXX_FILES = git ls-files -z '*.cpp' '*.h'
format: deps
	@$(CXX_FILES) | xargs -0 $(CLANG_FORMAT) -i

format-check: deps
	@off=$$($(CXX_FILES) | xargs -0 -n 1 -P $(JOBS) sh -c '$(CLANG_FORMAT) --dry-run --Werror "$$0" 2>/dev/null || echo "$$0"' | sort); \
	if [ -n "$$off" ]; then \
	  echo "$$off"; \
	  echo "format-check: $$(echo "$$off" | wc -l) file(s) not laid out as .clang-format says; 'make format' fixes them, '$(CLANG_FORMAT) --dry-run FILE' shows where" >&2; \
	  exit 1; \
	fi

install: build
	@cmake --install $(BUILD)

package: build
	@cd $(BUILD) && cpack -G DEB
	@ls $(BUILD)/quellory_*.deb

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-bench build-fuzz
