# SPDX-License-Identifier: GPL-3.0-or-later
# Shared settings for every target of the project.

function(bw_target_defaults target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive-)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
  endif()
  if(BW_WARNINGS_AS_ERRORS)
    set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR ON)
  endif()
endfunction()

# A Qt-free static library of the core: it must never see a Qt include path.
function(bw_core_library target)
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  bw_target_defaults(${target})
endfunction()

# A GoogleTest program registered with ctest, one ctest entry per test case. GUI tests run on
# Qt's offscreen platform so they need no display; QT gives them the main() that creates the
# program's application object (bw_qt_test_main) instead of GoogleTest's.
# XDG_CONFIG_HOME points into the build tree, so no test reads or writes the user's settings.
# RESOURCE_LOCK names something outside the process that the program's tests change (the registry's
# install key): ctest then runs no two tests holding the same lock at once.
function(bw_add_gtest target)
  cmake_parse_arguments(ARG "QT" "RESOURCE_LOCK" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  if(ARG_QT)
    set(main bw_qt_test_main)
  else()
    set(main GTest::gtest_main)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} bw_test_support GTest::gtest GTest::gmock ${main})
  bw_target_defaults(${target})
  set(lock)
  if(ARG_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_FONTDIR=/usr/share/fonts/truetype/dejavu;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config" TIMEOUT 300 ${lock}
    DISCOVERY_TIMEOUT 60)
endfunction()
