# Building, running and testing Orvane Tree: `make help` lists the targets.
# Each target installs what it needs and is missing first (scripts/setup.sh),
# then builds incrementally; a bare `make` sets up and builds everything the
# tests need, in $(BUILD).

BUILD       ?= build
BUILD_RUN   ?= build-run
BUILD_ASAN  ?= build-asan
BUILD_FUZZ  ?= build-fuzz
FUZZ_SECONDS ?= 600
BUILD_BENCH ?= build-release
BUILD_PACKAGE ?= build-package
BUILD_WINDOWS ?= build-windows
BUILD_ARM64 ?= build-arm64
ARM64_TOOLCHAIN := cmake/aarch64-linux-gnu.cmake
JOBS        ?= $(shell nproc 2>/dev/null || echo 2)
# Ninja from the first configure on: the set-up installs it before (each
# configure waits for its set-up), and a build folder keeps the generator
# it was first made with.
GENERATOR   := -G Ninja
# CI builds with warnings as errors.
WERROR      := $(if $(CI),-DORVANE_WERROR=ON,)

.PHONY: all help setup setup-run build run test bench bench-build format lint tidy fuzz fuzz-build icons screenshot \
        package setup-windows windows test-windows setup-arm64 arm64 test-arm64 test-debian13 \
        bench-linux bench-debian13

# A bare make: the set-up of `make test` (it names what it installs), and
# the build, without running the tests.
all:
	@echo "make: setting up what the tests need, then building everything in $(BUILD)/ (make help: the targets)"
	@$(MAKE) --no-print-directory build

help:
	@echo 'make run            installs what building and running need, builds the program, starts it'
	@echo 'make test           installs what the tests need besides, runs every test (again under the sanitizers)'
	@echo 'make                installs what the tests need, builds everything in $(BUILD)/ without testing'
	@echo 'make bench          builds in Release (and the Windows program) and runs the benchmarks'
	@echo 'make bench-linux    the same without the Windows program and its figures under Wine'
	@echo 'make fuzz           fuzzes the pause field'"'"'s number conversion (FUZZ_SECONDS=$(FUZZ_SECONDS))'
	@echo 'make package        the Debian package, $(BUILD_PACKAGE)/orvane-tree_*.deb'
	@echo 'make windows        the Windows program, $(BUILD_WINDOWS)/orvane-tree-*-win64.msi and .zip'
	@echo 'make test-windows   its tests under Wine'
	@echo 'make arm64          the program and package for Linux on arm64, $(BUILD_ARM64)/'
	@echo 'make test-arm64     its tests through the emulator'
	@echo 'make test-debian13  make test in a minimal Debian 13 kept in the cache (needs root or sudo)'
	@echo 'make bench-debian13 make bench-linux there'
	@echo 'make icons          draws the icons into icons/'
	@echo 'make screenshot     takes docs/screenshot.png anew'
	@echo 'make format         formats the C++ sources as .clang-format says'
	@echo 'make lint           checks the format and the shell scripts (shellcheck), changing nothing'
	@echo 'make tidy           runs clang-tidy (.clang-tidy) over the sources of $(BUILD)/'
	@echo 'Variables: JOBS=N (parallel jobs, now $(JOBS)), CI=true (warnings are errors), BUILD=DIR ($(BUILD))'

# What building and running the program needs; and what everything else
# (tests, benchmarks, packaging) needs besides.
setup-run:
	@scripts/setup.sh run
setup:
	@scripts/setup.sh test

$(BUILD)/CMakeCache.txt: | setup
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR)

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The program alone, in a build of its own without tests or benchmarks.
$(BUILD_RUN)/CMakeCache.txt: | setup-run
	cmake -S . -B $(BUILD_RUN) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF $(WERROR)

run: setup-run $(BUILD_RUN)/CMakeCache.txt
	cmake --build $(BUILD_RUN) -j $(JOBS) --target orvane_tree
	$(BUILD_RUN)/ui/orvane_tree

# The sanitizer runs: any report fails the run.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1 \
                 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
                 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# ctest over the build folder $(1), with $(2) before it (an env): one test
# more at once than there are jobs, since the window systems' tests wait on
# their servers, on pictures and on the program's pauses (at 2 cores, with
# two at once, the processors went unused for 30 to 40 % of the time they
# ran); and the compositor tests (RESOURCE_GROUPS compositors in tests/e2e)
# that run at once set to half the jobs, two at least: CTest reads them
# from a file written into the folder, and runs any number without one.
TEST_JOBS   ?= $(shell echo $$(( $(JOBS) + 1 )))
COMPOSITORS := $(shell echo $$(( $(JOBS) / 2 > 2 ? $(JOBS) / 2 : 2 )))
run_ctest = printf '{"version": {"major": 1, "minor": 0}, "local": [{"compositors": [{"id": "0", "slots": %s}]}]}\n' \
    $(COMPOSITORS) >$(1)/resources.json && \
    $(2) ctest --test-dir $(1) --output-on-failure -j $(TEST_JOBS) --resource-spec-file $(abspath $(1))/resources.json

# Both runs of the tests and the fuzzing between them run whatever the one
# before gave; the end names each that failed, and fails.
test: build
	@failed= asan=; \
	echo "== the tests, in $(BUILD)/"; \
	$(call run_ctest,$(BUILD)) || failed="$$failed, the tests in $(BUILD)/"; \
	echo "== the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, in $(BUILD_ASAN)/"; \
	if { [ -f $(BUILD_ASAN)/CMakeCache.txt ] || cmake -S . -B $(BUILD_ASAN) $(GENERATOR) \
	         -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_SANITIZE=ON -DORVANE_BUILD_BENCH=OFF $(WERROR); } && \
	    env $(SANITIZER_ENV) cmake --build $(BUILD_ASAN) -j $(JOBS); then asan=built; \
	else failed="$$failed, the build in $(BUILD_ASAN)/"; fi; \
	echo "== a short fuzzing run of StrToInt"; \
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=15 || failed="$$failed, the fuzzing"; \
	[ -z "$${asan:-}" ] || { $(call run_ctest,$(BUILD_ASAN),env $(SANITIZER_ENV)); } || \
	    failed="$$failed, the tests under the sanitizers in $(BUILD_ASAN)/"; \
	if [ -n "$$failed" ]; then echo "make test: failed: $${failed#, }"; exit 1; fi; \
	echo "make test: the tests, the fuzzing and the tests under the sanitizers passed"

bench-build: setup
	@[ -f $(BUILD_BENCH)/CMakeCache.txt ] || cmake -S . -B $(BUILD_BENCH) $(GENERATOR) \
	    -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=OFF
	cmake --build $(BUILD_BENCH) -j $(JOBS)

bench: windows bench-build
	bench/run.sh $(BUILD_BENCH) $(BUILD_WINDOWS)

# The benchmarks without the Windows program (no Qt for Windows to build):
# the Linux figures alone, as in Debian 13 below.
bench-linux: bench-build
	bench/run.sh $(BUILD_BENCH)

format:
	scripts/check-format.sh --fix

# What the test `format` checks, changing nothing: the C++ sources'
# format and shellcheck over every shell script.
lint: setup
	scripts/check-format.sh

# clang-tidy with .clang-tidy over what $(BUILD) compiles (the tests run it too).
tidy: build
	scripts/tidy.sh $(BUILD) $(JOBS)

# StrToInt under libFuzzer, from the seed corpus; new inputs it finds are kept
# in $(BUILD_FUZZ)/corpus, and an input that fails in $(BUILD_FUZZ)/artifacts
# (a real one belongs in StrToInt's test table as a case). `make fuzz
# FUZZ_SECONDS=N` for a run of N seconds.
fuzz-build: setup
	@[ -f $(BUILD_FUZZ)/CMakeCache.txt ] || CXX=clang++ cmake -S . -B $(BUILD_FUZZ) $(GENERATOR) \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_FUZZ=ON -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_strtoint

fuzz: fuzz-build
	@mkdir -p $(BUILD_FUZZ)/corpus $(BUILD_FUZZ)/artifacts
	$(BUILD_FUZZ)/tests/fuzz/fuzz_strtoint -max_total_time=$(FUZZ_SECONDS) -max_len=128 \
	    -artifact_prefix=$(BUILD_FUZZ)/artifacts/ \
	    -print_final_stats=1 $(BUILD_FUZZ)/corpus tests/fuzz/corpus >$(BUILD_FUZZ)/fuzz.log 2>&1 \
	    || { tail -n 40 $(BUILD_FUZZ)/fuzz.log; exit 1; }
	@grep -E '^(Done|stat::number_of_executed_units)' $(BUILD_FUZZ)/fuzz.log

# Draws the program's icons into icons/ with the program's own tree code.
icons: build
	$(BUILD)/tools/make_icons icons

# The README's picture: a tree grown in the real window on a private X server.
screenshot: build
	scripts/screenshot.sh $(BUILD)/ui/orvane_tree docs/screenshot.png 350 580 450 580

# The Debian package, built as Debian builds programs (hardened, reproducible):
# $(BUILD_PACKAGE)/orvane-tree_*.deb.
package: setup
	JOBS=$(JOBS) scripts/package.sh $(BUILD_PACKAGE)

# The Windows program, built here with MinGW-w64 against a Qt for Windows that
# scripts/windows-qt.sh builds once from Debian's source and keeps in the
# cache: $(BUILD_WINDOWS)/orvane-tree-<version>-win64.zip, a folder that runs
# from wherever it is unpacked.
setup-windows: setup
	@scripts/setup.sh windows

windows: setup-windows
	@mkdir -p $(BUILD_WINDOWS) && qt=$$(scripts/windows-qt.sh) && \
	cmake -S . -B $(BUILD_WINDOWS) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE=$$qt/toolchain.cmake -DCMAKE_PREFIX_PATH=$$qt \
	    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake \
	    -DORVANE_BUILD_BENCH=ON $(WERROR) >$(BUILD_WINDOWS)/configure.log 2>&1 || \
	    { tail -n 30 $(BUILD_WINDOWS)/configure.log; exit 1; }
	cmake --build $(BUILD_WINDOWS) -j $(JOBS)
	cd $(BUILD_WINDOWS) && cpack -G ZIP
	cmake --build $(BUILD_WINDOWS) --target msi
	@ls -l $(BUILD_WINDOWS)/orvane-tree-*-win64.msi $(BUILD_WINDOWS)/orvane-tree-*-win64.zip

# The unit tests built for Windows, under Wine, then the unpacked zip and the
# installer under Wine on a private X server; each run in new Wine prefixes.
test-windows: windows build
	rm -rf $(BUILD_WINDOWS)/wine $(BUILD_WINDOWS)/wine-e2e $(BUILD_WINDOWS)/wine-msi
	ctest --test-dir $(BUILD_WINDOWS) --output-on-failure -j $(JOBS)
	tests/windows/zip_e2e.sh $(wildcard $(BUILD_WINDOWS)/orvane-tree-*-win64.zip) \
	    $(BUILD)/tests/e2e/XCloseWindow $(BUILD_WINDOWS)/wine-e2e $(BUILD_WINDOWS)/post_close.exe
	tests/windows/msi_e2e.sh $(wildcard $(BUILD_WINDOWS)/orvane-tree-*-win64.msi) $(BUILD_WINDOWS) \
	    $(BUILD)/tests/e2e/XCloseWindow $(BUILD_WINDOWS)/wine-msi

# Linux on arm64, cross-built here with Debian's multiarch packages: the
# program and its tests in $(BUILD_ARM64), and the package built as make
# package builds it, $(BUILD_ARM64)/orvane-tree_<version>_arm64.deb.
setup-arm64: setup
	@scripts/setup.sh arm64

arm64: setup-arm64
	@[ -f $(BUILD_ARM64)/CMakeCache.txt ] || cmake -S . -B $(BUILD_ARM64) -G Ninja \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=$(ARM64_TOOLCHAIN) \
	    -DORVANE_BUILD_BENCH=OFF $(WERROR)
	cmake --build $(BUILD_ARM64) -j $(JOBS)
	JOBS=$(JOBS) scripts/package.sh $(BUILD_ARM64)/package $(ARM64_TOOLCHAIN) >/dev/null
	cp $(BUILD_ARM64)/package/orvane-tree_*_arm64.deb $(BUILD_ARM64)/
	@ls -l $(BUILD_ARM64)/orvane-tree_*_arm64.deb

# Every test of the arm64 build, through the emulator (qemu-user), on this
# machine's X servers and compositor; the package's checks.
test-arm64: arm64
	$(call run_ctest,$(BUILD_ARM64))

# make test in a minimal Debian 13, made with debootstrap once and kept in
# the cache, with a copy of this working tree; its servers in namespaces of
# their own (scripts/debian13.sh).
test-debian13:
	JOBS=$(JOBS) scripts/debian13.sh

# make bench-linux there, in the same system and namespaces.
bench-debian13:
	JOBS=$(JOBS) scripts/debian13.sh bench-linux
