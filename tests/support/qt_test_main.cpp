// SPDX-License-Identifier: GPL-3.0-or-later
// The main() of every GUI test program: the program's own application object, so that field commits
// run in tests exactly as in the program, then every GoogleTest test.

#include <gtest/gtest.h>

#include "platform/qt/field_commit_guard.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests runs the program too, before ctest has set its environment: it needs no
    // application, which would look for a display and a runtime folder outside the build tree.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    // Run by hand, the program needs no display either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    bw::GuardedApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
