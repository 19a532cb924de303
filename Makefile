# Pirrowick: the two commands a fresh machine needs are `make play` and `make test`.
BUILD_DIR ?= build
ASAN_DIR  ?= build-asan
FUZZ_DIR  ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS      ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build play test bench asan fuzz clean

all: build

deps:
	@scripts/install-deps.sh
	@if [ -x scripts/ensure-secrets.sh ]; then scripts/ensure-secrets.sh; fi

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS); \
	fi

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	@scripts/play.sh $(BUILD_DIR)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	@scripts/bench.sh $(BUILD_DIR)

asan: deps
	@if [ ! -f $(ASAN_DIR)/build.ninja ]; then \
	  cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPIRROWICK_SANITIZE=ON \
	    -DPIRROWICK_BUILD_BENCH=OFF $(CMAKE_FLAGS); \
	fi
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	@cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS) --timeout 900

# libFuzzer targets (clang): each runs FUZZ_SECONDS on a copy of its seed corpus; any crash fails.
fuzz: deps
	@if [ ! -f $(FUZZ_DIR)/build.ninja ]; then \
	  cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang \
	    -DCMAKE_CXX_COMPILER=clang++ -DPIRROWICK_FUZZ=ON -DPIRROWICK_BUILD_TESTS=OFF \
	    -DPIRROWICK_BUILD_BENCH=OFF -DPIRROWICK_BUILD_APP=OFF $(CMAKE_FLAGS); \
	fi
	@cmake --build $(FUZZ_DIR) --target pirrowick_fuzz -j $(JOBS)
	@fuzz/run-fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR)
