# Wraps CMake and CTest. `make` builds the programs, `make run` shows the
# tool chain on the bundled example, `make test` builds and runs every test,
# `make unit` only the unit tests (seconds), `make install PREFIX=...`
# installs the programs (stripped) and their man pages. STRICT=ON builds with
# the strict warning set and -Werror, SANITIZE=ON with AddressSanitizer and
# UndefinedBehaviorSanitizer.
#
# On Debian each target first installs the packages it needs that are missing
# (tools/debian-packages.sh). Free Pascal is one of them for `make run` and
# `make test`; FPC=OFF leaves it out: `make run` then shows no program run, and
# `make test` skips the tests that need it and says so.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
STRICT ?= OFF
SANITIZE ?= OFF
FPC ?= ON
# What `make` builds: the two programs and the sample project generator.
# GoogleTest is needed only for the tests.
PROGRAM_TARGETS = tarnic vormelc mkpro

# The Debian packages of each target. pkg-config and libgraphviz-dev: the
# layout of the pictures. libxml2-utils (xmllint), chromium-headless-shell and
# python3: the tests of the pictures check every SVG and HTML they make and
# render one in a browser.
BUILD_PACKAGES = cmake make g++ pkg-config libgraphviz-dev
FPC_PACKAGES = $(if $(filter OFF,$(FPC)),,fp-compiler)
TEST_PACKAGES = $(BUILD_PACKAGES) libgtest-dev libgmock-dev libxml2-utils chromium-headless-shell python3 \
  $(FPC_PACKAGES)
FUZZ_PACKAGES = $(BUILD_PACKAGES) clang-14 libclang-rt-14-dev
NEEDS = tools/debian-packages.sh "make $@"

# CMake's configure step, its messages shown. A fresh build folder for the
# programs alone is configured without the tests, so that it needs no
# GoogleTest; the targets that run tests switch them on.
CONFIGURE = cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORMEL_STRICT=$(STRICT) \
  -DVORMEL_SANITIZE=$(SANITIZE)
CONFIGURE_PROGRAMS = $(CONFIGURE) $(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-DBUILD_TESTING=OFF)
CONFIGURE_TESTS = $(CONFIGURE) -DBUILD_TESTING=ON
BUILD_PROGRAMS = cmake --build $(BUILD_DIR) -j $(JOBS) --target $(PROGRAM_TARGETS)
# The builds print one line per step: the make that CMake runs inside this
# one would also name every folder it enters and leaves.
MAKEFLAGS += --no-print-directory

# CTest on the build; CTEST_ARGS="-L unit" picks one suite. The tests that
# need Free Pascal, xmllint or the browser fail where it is missing
# (VORMEL_REQUIRE_TOOLS); with FPC=OFF they are skipped instead, and where
# Free Pascal is missing a last line says what the skipped tests needed.
REQUIRE_TOOLS = $(if $(filter OFF,$(FPC)),,VORMEL_REQUIRE_TOOLS=1)
RUN_CTEST = cd $(BUILD_DIR) && $(REQUIRE_TOOLS) ctest --output-on-failure --no-tests=error -j $(JOBS) $(CTEST_ARGS); \
  status=$$?; \
  if [ "$(FPC)" = OFF ] && ! command -v fpc > /dev/null 2>&1; then \
    echo "=== FPC=OFF: without Free Pascal the tests that build and run the generated programs were skipped"; \
  fi; \
  exit $$status

.PHONY: all build run test unit install pictures bench clean

all: build

build:
	@$(NEEDS) $(BUILD_PACKAGES)
	@$(CONFIGURE_PROGRAMS)
	@$(BUILD_PROGRAMS)

test:
	@$(NEEDS) $(TEST_PACKAGES)
	@$(CONFIGURE_TESTS)
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@$(RUN_CTEST)

unit: CTEST_ARGS = -L unit
unit: test

# The programs are installed stripped; the man pages name PREFIX.
install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX) --strip

# The bundled example, all the way: its description becomes COUNTER.PRO,
# tarnic converts that into COUNTER.VRL, vormelc compiles the .VRL into
# COUNTER.PP (and draws its flowcharts in COUNTER.HTML), and where fpc is
# installed the Pascal program is built and run; then the same with vormelc
# --structured.
EXAMPLE_DIR = $(BUILD_DIR)/example
# The same example with structured statements instead of labels and gotos.
STRUCTURED_DIR = $(EXAMPLE_DIR)/structured
PROGRAMS = $(abspath $(BUILD_DIR))
VRL_HEAD_LINES = 30

run:
	@$(NEEDS) $(BUILD_PACKAGES) $(FPC_PACKAGES)
	@$(CONFIGURE_PROGRAMS)
	@$(BUILD_PROGRAMS)
	@mkdir -p $(EXAMPLE_DIR)
	@$(PROGRAMS)/mkpro examples/counter.mkpro $(EXAMPLE_DIR)/COUNTER.PRO
	@echo "=== tarnic COUNTER.PRO"
	@cd $(EXAMPLE_DIR) && $(PROGRAMS)/tarnic COUNTER.PRO
	@echo "=== COUNTER.VRL, the first $(VRL_HEAD_LINES) of its $$(wc -l < $(EXAMPLE_DIR)/COUNTER.VRL) lines"
	@head -n $(VRL_HEAD_LINES) $(EXAMPLE_DIR)/COUNTER.VRL
	@echo "=== vormelc --svg COUNTER.VRL"
	@cd $(EXAMPLE_DIR) && $(PROGRAMS)/vormelc --svg COUNTER.VRL
	@echo "=== COUNTER.PP"
	@cat $(EXAMPLE_DIR)/COUNTER.PP
	@if command -v fpc > /dev/null 2>&1; then \
	  cp examples/args.pas $(EXAMPLE_DIR)/ && \
	  echo "=== fpc -Mdelphi -dWin32 COUNTER.PP" && \
	  cd $(EXAMPLE_DIR) && fpc -Mdelphi -dWin32 COUNTER.PP && \
	  echo "=== ./COUNTER" && ./COUNTER; \
	else \
	  echo "=== fpc is not installed: the Pascal program is not compiled."; \
	fi
	@mkdir -p $(STRUCTURED_DIR)
	@cp $(EXAMPLE_DIR)/COUNTER.VRL examples/args.pas $(STRUCTURED_DIR)/
	@echo "=== vormelc --structured COUNTER.VRL (in $(STRUCTURED_DIR))"
	@cd $(STRUCTURED_DIR) && $(PROGRAMS)/vormelc --structured COUNTER.VRL
	@echo "=== COUNTER.PP with structured statements"
	@cat $(STRUCTURED_DIR)/COUNTER.PP
	@if command -v fpc > /dev/null 2>&1; then \
	  echo "=== fpc -Mdelphi -dWin32 COUNTER.PP" && \
	  cd $(STRUCTURED_DIR) && fpc -Mdelphi -dWin32 COUNTER.PP && \
	  echo "=== ./COUNTER" && ./COUNTER; \
	fi
	@echo "=== the flowcharts drawn: $(abspath $(EXAMPLE_DIR))/COUNTER.HTML"

# The pictures of the README and of the guide to flowcharts, drawn anew by
# the programs just built from examples/ into docs/.
pictures: build
	@tools/guide-pictures.sh $(BUILD_DIR)

# Builds tarnic and vormelc in Release mode in build-bench, times them on
# large generated projects and prints the figures as a Markdown section.
bench:
	@python3 bench/run_bench.py

# Every build folder that these targets make (build-bench is the
# benchmark's), and the sanitizer build of .ci/run.
clean:
	@rm -rf $(BUILD_DIR) $(FUZZ_BUILD_DIR) build-bench build-sanitize

# The fuzzers (tests/fuzz), built with clang and the sanitizers in their own
# directory, each run for FUZZ_SECONDS; fails when one finds something.
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= clang++-14

.PHONY: fuzz
fuzz:
	@$(NEEDS) $(FUZZ_PACKAGES)
	@cmake -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) \
	  -DVORMEL_FUZZ=ON -DBUILD_TESTING=OFF
	@cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target vormelc_fuzzer tarnic_fuzzer fuzz_seeds
	@tests/fuzz/run-fuzzers.sh $(FUZZ_BUILD_DIR) $(FUZZ_SECONDS)
