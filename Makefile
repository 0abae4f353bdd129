# The two commands of the README: `make run` and `make test`. Both install
# what is missing first, then build incrementally.

BUILD       ?= build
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

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: setup
	cmake -S . -B $(BUILD_BENCH) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=OFF
	cmake --build $(BUILD_BENCH) -j $(JOBS)
	$(BUILD_BENCH)/bench/bench_growth

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
