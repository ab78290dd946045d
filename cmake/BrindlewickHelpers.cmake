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

# A Qt-free static library: it must never see a Qt include path, and Qt's code generators have
# nothing to do in it.
function(bw_core_library target)
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  bw_target_defaults(${target})
endfunction()

# A GoogleTest program registered with ctest, one ctest entry per test case. QT gives it the main()
# that creates the program's application object (bw_qt_test_main) instead of GoogleTest's, and runs
# it on Qt's offscreen platform; a Windows build runs those tests a second time on Qt's windows
# platform (Wine's own windows), their names ending in @windows.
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
  if(ARG_QT)
    bw_import_test_platform(${target})
  endif()
  bw_discover_tests(${target} "" offscreen ${ARG_RESOURCE_LOCK})
  if(ARG_QT AND WIN32)
    # One desktop: windows of two programs at once would take the focus from each other.
    bw_discover_tests(${target} "@windows" windows ${ARG_RESOURCE_LOCK} wine-desktop)
  endif()
endfunction()

# A static Qt links only its default platform plugin into a program; the tests run on offscreen.
function(bw_import_test_platform target)
  get_target_property(type Qt6::Gui TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    qt_import_plugins(${target} INCLUDE Qt6::QOffscreenIntegrationPlugin)
  endif()
endfunction()

# Registers the test cases of target, each name ending in suffix, to run on the Qt platform given
# and holding the resource locks that follow.
# Every test gets its whole environment: the platform, the folder of the fonts it draws with, and a
# home and config folders of its own in the build tree, so no test reads or writes the user's files
# or another test's (BW_TEST_SUFFIX tells a test registered twice which registration it is). The
# home's name is the test's name as an identifier, which makes "a<b" and "a|b" alike, and a digest
# of the whole name that keeps them apart.
# gtest_discover_tests flattens the lists given in its PROPERTIES, which would keep only the first
# variable: the environment (and the locks) are set instead by a file of our own that ctest reads
# after the discovered tests, one test at a time.
# Wine hands a Windows program no variable whose name starts with QT_; it passes WINEQT_X as QT_X.
function(bw_discover_tests target suffix platform)
  set(list_name ${target}_TESTS${suffix})
  string(MAKE_C_IDENTIFIER "${list_name}" list_name)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    TEST_SUFFIX "${suffix}"
    TEST_LIST ${list_name}
    PROPERTIES TIMEOUT 300
    DISCOVERY_TIMEOUT 60)

  set(qt QT_)
  set(fonts /usr/share/fonts/truetype/dejavu)
  if(CMAKE_CROSSCOMPILING AND WIN32)
    set(qt WINEQT_)
    set(fonts "${BW_TEST_HOST_DRIVE}${fonts}")
  endif()
  set(environment
    ${qt}QPA_PLATFORM=set:${platform}
    ${qt}QPA_FONTDIR=set:${fonts}
    HOME=set:<home>
    XDG_CONFIG_HOME=set:<home>/config
    XDG_DATA_HOME=set:<home>/data
    XDG_CACHE_HOME=set:<home>/cache
    XDG_STATE_HOME=set:<home>/state
    XDG_RUNTIME_DIR=set:<home>/runtime
    WINEPREFIX=unset:)
  if(suffix)
    list(APPEND environment BW_TEST_SUFFIX=set:${suffix})
  endif()
  string(REPLACE "<home>" "\${home}" environment "${environment}")
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}${suffix}_environment.cmake")
  file(WRITE "${script}" "\
foreach(test IN LISTS ${list_name})
  string(MAKE_C_IDENTIFIER \"\${test}\" folder)
  string(MD5 digest \"\${test}\")
  string(SUBSTRING \"\${digest}\" 0 8 digest)
  set(home \"${CMAKE_BINARY_DIR}/test-homes/${target}/\${folder}-\${digest}\")
  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT_MODIFICATION \"${environment}\"
    RESOURCE_LOCK \"${ARGN}\")
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
