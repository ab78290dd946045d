# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 64-bit Windows with Debian's MinGW-w64 (the -posix thread model, which GoogleTest
# needs), the test programs run under Wine. Used by the "windows" preset:
#   cmake --preset windows && cmake --build --preset windows && scripts/test-windows build/windows
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-compilers.cmake)

# Release at -O2: at -O3, GCC 12 warns falsely (-Wrestrict) inside libstdc++'s string code, which
# fails a build that treats warnings as errors.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of a Release build")

# Self-contained programs: no libstdc++, libgcc or winpthread DLLs to find at run time, under Wine or
# on a user's machine.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The header-only libraries (nlohmann/json, CLI11) come from the build machine's own packages through
# narrow include folders (see cmake/cross/), never through the whole of /usr/include; GoogleTest is
# built from Debian's source package.
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/cross CACHE PATH "nlohmann/json for the cross build")
set(CLI11_DIR ${CMAKE_CURRENT_LIST_DIR}/cross CACHE PATH "CLI11 for the cross build")
set(BW_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources to build for the target")

# The tests run under Wine (scripts/wine-run), which shows the build machine's / as drive Z:.
set(BW_TEST_HOST_DRIVE Z: CACHE STRING "Drive under which the test programs see the build machine's root")

# Every test program (and GoogleTest's test discovery) runs through this. The Wine prefix is the
# build's own, so a run touches no one's ~/.wine and starts from a known registry.
set(BW_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix CACHE PATH "The Wine prefix the test programs run in")
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run ${BW_WINE_PREFIX}
    CACHE STRING "Runs a program of the cross build")

# The static Qt of the Windows program (scripts/build-windows-qt prints where it is): found through
# the find root like MinGW's own libraries; its moc, rcc and uic are the build machine's.
set(BW_WINDOWS_QT "" CACHE PATH "Install folder of the static Qt for Windows (empty: no Qt)")
if(BW_WINDOWS_QT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${BW_WINDOWS_QT})
  set(QT_HOST_PATH /usr CACHE PATH "Where the build machine's Qt tools are")
  file(GLOB host_qt_tools /usr/lib/*/cmake/Qt6CoreTools)
  if(host_qt_tools)
    list(GET host_qt_tools 0 host_qt_tools)
    get_filename_component(host_cmake_dir ${host_qt_tools} DIRECTORY)
    set(QT_HOST_PATH_CMAKE_DIR ${host_cmake_dir} CACHE PATH "Where the CMake files of the build machine's Qt tools are")
  endif()
endif()
