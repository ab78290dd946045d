# The two commands a user needs: `make run` and `make test`. Each installs what is missing,
# configures, builds and then runs.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build/dev
DEMO := $(BUILD)/demo-campaign

.PHONY: all deps configure build run test format clean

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

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
