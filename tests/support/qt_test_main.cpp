// SPDX-License-Identifier: GPL-3.0-or-later
// The main() of every GUI test program: the program's own application object, so that field commits
// run in tests exactly as in the program, then every GoogleTest test.

#include <gtest/gtest.h>

#include "platform/qt/field_commit_guard.h"

int main(int argc, char** argv) {
    // Test listing runs the program too, before ctest has set its environment: without a display it
    // still has to start.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    bw::GuardedApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
