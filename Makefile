# Wraps CMake and CTest. `make` builds the programs, `make run` shows the
# tool chain on the bundled example, `make test` builds and runs every test,
# `make unit` only the unit tests (seconds), `make install PREFIX=...`
# installs the programs and their man pages. STRICT=ON builds with the strict
# warning set and -Werror.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
STRICT ?= OFF
# What `make` builds: the two programs and the sample project generator.
# GoogleTest is needed only for the tests.
PROGRAM_TARGETS = tarnic vormelc mkpro

.PHONY: all build configure run test unit install bench clean

all: build

configure:
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORMEL_STRICT=$(STRICT) > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target $(PROGRAM_TARGETS)

test: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@cd $(BUILD_DIR) && ctest --output-on-failure --no-tests=error -j $(JOBS)

install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

unit: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@cd $(BUILD_DIR) && ctest --output-on-failure --no-tests=error -j $(JOBS) -L unit

# The bundled example, all the way: its description becomes COUNTER.PRO,
# tarnic converts that into COUNTER.VRL, vormelc compiles the .VRL into
# COUNTER.PP (and draws its flowcharts in COUNTER.HTML), and where fpc is
# installed the Pascal program is built and run; then the same with vormelc
# --structured. The build itself is silent unless it fails.
EXAMPLE_DIR = $(BUILD_DIR)/example
# The same example with structured statements instead of labels and gotos.
STRUCTURED_DIR = $(EXAMPLE_DIR)/structured
PROGRAMS = $(abspath $(BUILD_DIR))
VRL_HEAD_LINES = 30

run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target $(PROGRAM_TARGETS) > $(BUILD_DIR)/build.log 2>&1 \
	  || { cat $(BUILD_DIR)/build.log; exit 1; }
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
	@cmake -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) \
	  -DVORMEL_FUZZ=ON -DBUILD_TESTING=OFF > /dev/null
	@cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target vormelc_fuzzer tarnic_fuzzer fuzz_seeds
	@tests/fuzz/run-fuzzers.sh $(FUZZ_BUILD_DIR) $(FUZZ_SECONDS)
