# The two commands of the README: `make run` and `make test`. Both install
# what is missing first, then build incrementally.

BUILD       ?= build
BUILD_ASAN  ?= build-asan
BUILD_BENCH ?= build-release
JOBS        ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR   := $(if $(shell command -v ninja 2>/dev/null),-G Ninja,)
# CI builds with warnings as errors.
WERROR      := $(if $(CI),-DORVANE_WERROR=ON,)

.PHONY: all setup build run test bench format

all: build

setup:
	@scripts/setup.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR)

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/ui/orvane_tree

# The sanitizer runs: any report fails the run.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1 \
                 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
                 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@echo "== the same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
	@[ -f $(BUILD_ASAN)/CMakeCache.txt ] || cmake -S . -B $(BUILD_ASAN) $(GENERATOR) \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_SANITIZE=ON -DORVANE_BUILD_BENCH=OFF $(WERROR)
	$(SANITIZER_ENV) cmake --build $(BUILD_ASAN) -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(BUILD_ASAN) --output-on-failure -j $(JOBS)

bench: setup
	cmake -S . -B $(BUILD_BENCH) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=OFF
	cmake --build $(BUILD_BENCH) -j $(JOBS)
	$(BUILD_BENCH)/bench/bench_growth

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
