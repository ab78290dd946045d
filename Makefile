# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands a user needs: `make run` and `make test`. Each installs what is missing,
# configures, builds and then runs.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The build's own make runs under this one; without this it names every folder it enters and leaves.
MAKEFLAGS += --no-print-directory
BUILD := build/dev
DEMO := $(BUILD)/demo-campaign

.PHONY: all deps configure build run test screenshots test-asan test-windows windows-gui windows-gui-build windows-package test-windows-package windows-screenshots bench fuzz fuzz-smoke package package-check format lint lint-windows clean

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

# The README's pictures: the tests that render them save them only when asked, into the build tree;
# this target alone copies them into docs/.
SHOTS := $(BUILD)/screenshots
screenshots: build
	@rm -rf $(SHOTS)
	@BW_SCREENSHOT_DIR=$(CURDIR)/$(SHOTS) ctest --preset dev -R 'ForTheReadme$$' >/dev/null
	@cp $(SHOTS)/screenshot.png $(SHOTS)/strategic-map.png $(SHOTS)/link-maps.png $(SHOTS)/unsaved-changes.png docs/
	@echo "screenshots: docs/screenshot.png docs/strategic-map.png docs/link-maps.png docs/unsaved-changes.png"

# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer, the window tests
# among them. ASAN_WINDOWS=OFF leaves the window tests out (the Qt-free libraries, the CLI and all their
# tests still run under both sanitizers), for a machine where time is short.
ASAN_WINDOWS ?= ON
test-asan: deps
	@[ "$(ASAN_WINDOWS)" = ON ] || echo "test-asan: the window tests are left out (ASAN_WINDOWS=OFF)"
	@cmake --preset asan -DBW_BUILD_GUI=$(ASAN_WINDOWS) >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

# The Qt-free libraries, brindlewick-cli and their tests cross-built for 64-bit Windows with
# MinGW-w64 and run under Wine (build/windows, with a Wine prefix of its own).
WINDOWS_DEPS := googletest g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64 librsvg2-bin icoutils
test-windows:
	@scripts/install-deps $(WINDOWS_DEPS)
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows -j $(JOBS)
	@scripts/test-windows build/windows -j $(JOBS)

# Everything for 64-bit Windows (build/windows-gui): the window, brindlewick-cli and every test,
# linked with a static Qt that scripts/build-windows-qt builds once from Debian's qt6-base sources
# into a cache folder of the machine (BW_QT_CACHE names another). The tests run under Wine on Qt's
# offscreen platform, and the window tests on Qt's windows platform too, drawn on a private Xvfb.
WINDOWS_GUI_DEPS := $(WINDOWS_DEPS) qt6-base-dev-tools dpkg-dev ninja-build xvfb
WINDOWS_GUI := build/windows-gui
windows-gui: windows-gui-build
	@scripts/test-windows $(WINDOWS_GUI) -j $(JOBS)

windows-gui-build:
	@scripts/install-deps $(WINDOWS_GUI_DEPS)
	@qt=$$(scripts/build-windows-qt $(JOBS)) && cmake --preset windows-gui -DBW_WINDOWS_QT="$$qt" >/dev/null
	@cmake --build --preset windows-gui -j $(JOBS)

# The Windows release: Brindlewick-VERSION-win64-setup.exe (CPack with Debian's nsis) and
# Brindlewick-VERSION-win64-portable.zip in build/windows-gui. test-windows-package installs the
# setup under Wine, checks it, runs both programs and uninstalls it.
windows-package: windows-gui-build
	@scripts/install-deps nsis unzip icoutils
	@rm -f $(WINDOWS_GUI)/Brindlewick-*-win64-*
	@cd $(WINDOWS_GUI) && cpack >/dev/null
	@ls $(WINDOWS_GUI)/Brindlewick-*-win64-*

test-windows-package: windows-package
	@scripts/test-windows-package $(WINDOWS_GUI)

# docs/screenshot-windows.png: the main window under Wine, on Qt's windows platform.
windows-screenshots: windows-gui-build
	@rm -rf $(WINDOWS_GUI)/screenshots
	@BW_SCREENSHOT_DIR=Z:$(CURDIR)/$(WINDOWS_GUI)/screenshots scripts/test-windows $(WINDOWS_GUI) \
		-R 'MainWindowMenus.RendersTheWindowOnTheDemoCampaignForTheReadme@windows$$' >/dev/null
	@cp $(WINDOWS_GUI)/screenshots/screenshot.png docs/screenshot-windows.png
	@echo "windows-screenshots: docs/screenshot-windows.png"

# The benchmarks against the least work the same bytes need, brindlewick-cli against a C program,
# start-up against bare Qt windows, and the strategic map under Xvfb against a bare graphics scene.
# Fails when a goal is missed.
bench:
	@scripts/install-deps xvfb
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench -j $(JOBS) --target core_bench cli_bench bare_check brindlewick-cli startup_bench minimal_window brindlewick map_bench
	@scripts/run-benchmarks build/bench

# Every fuzz harness for FUZZ_SECONDS seconds each (clang and libFuzzer).
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/install-deps clang libclang-rt-dev
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@scripts/run-fuzzers build/fuzz $(FUZZ_SECONDS)

fuzz-smoke:
	@$(MAKE) fuzz FUZZ_SECONDS=10

# A Release build and its Debian package, build/package/brindlewick_VERSION_ARCH.deb. dpkg-shlibdeps
# (dpkg-dev) and file work out the package's dependencies from the installed programs; dpkg-buildflags
# gives the compiler and linker flags of a Debian build, with every hardening feature on.
PACKAGE_BUILD := build/package
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package:
	@scripts/install-deps dpkg-dev file
	@cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" >/dev/null
	@cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	@rm -f $(PACKAGE_BUILD)/*.deb
	@cd $(PACKAGE_BUILD) && cpack -G DEB
	@ls $(PACKAGE_BUILD)/*.deb

# Inspects that package: control fields, contents, the programs, the copyright file and changelog, the
# desktop entry and the MIME type, and runs lintian on it.
package-check: package
	@scripts/install-deps dpkg-dev file desktop-file-utils libxml2-utils shared-mime-info lintian
	@scripts/check-package $(PACKAGE_BUILD)

format:
	@scripts/install-deps clang-format
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails on C++ that clang-format would change and on any clang-tidy finding in src/ (.clang-tidy),
# reading the dev build's compile commands.
lint: build
	@scripts/install-deps clang-format clang-tidy
	@scripts/lint $(BUILD) $(JOBS)

# clang-tidy, with the same checks, over what only the Windows build compiles (the files of src/ the dev
# build leaves out and the code under #ifdef _WIN32), read from the Windows build's compile commands
# (build/windows-gui, built first) for the MinGW target.
lint-windows: configure windows-gui-build
	@scripts/install-deps clang-tidy
	@scripts/lint --windows $(WINDOWS_GUI) $(JOBS)

clean:
	@rm -rf build
