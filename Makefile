# The two commands a user needs: `make run` and `make test`. Each installs what is missing,
# configures, builds and then runs.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build/dev
DEMO := $(BUILD)/demo-campaign

.PHONY: all deps configure build run test test-asan fuzz fuzz-smoke format clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset dev >/dev/null

build: configure
	@cmake --build --preset dev -j $(JOBS)

run: build
	@scripts/run-demo "$(BUILD)" "$(DEMO)"

test: build
	@ctest --preset dev -j $(JOBS)

# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

# Every fuzz harness for FUZZ_SECONDS seconds each (clang and libFuzzer).
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/install-deps clang libclang-rt-dev
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@scripts/run-fuzzers build/fuzz $(FUZZ_SECONDS)

fuzz-smoke:
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=10

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
