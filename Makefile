# Wraps CMake and CTest. `make run` shows the tool chain on the bundled
# example; `make test` builds and runs every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build configure run test bench clean

all: build

configure:
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

run: build
	@echo "The programs are not built yet."

bench: build
	@echo "no benchmark yet"

clean:
	@rm -rf $(BUILD_DIR)
