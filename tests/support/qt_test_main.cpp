// SPDX-License-Identifier: GPL-3.0-or-later
// The main() of every GUI test program: the program's own application object, so that field commits
// run in tests exactly as in the program, then every GoogleTest test.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>

#include "platform/qt/field_commit_guard.h"

namespace {

// ctest gives every test a home of its own in the build tree. A test program run by hand gets one
// too, so that no test ever reads or writes the user's settings (the recent files, the file dialog's
// history).
void UseAHomeInTheBuildTree() {
#ifndef _WIN32
    const QByteArray home =
        QDir::cleanPath(QStringLiteral(BW_FIXTURE_ROOT "/../test-homes/run-by-hand")).toUtf8();
    for (const char* folder : {"", "/config", "/data", "/cache", "/state", "/runtime"}) {
        QDir().mkpath(QString::fromUtf8(home + folder));
    }
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/config");
    qputenv("XDG_DATA_HOME", home + "/data");
    qputenv("XDG_CACHE_HOME", home + "/cache");
    qputenv("XDG_STATE_HOME", home + "/state");
    qputenv("XDG_RUNTIME_DIR", home + "/runtime");
    QFile::setPermissions(QString::fromUtf8(home + "/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests runs the program too, before ctest has set its environment: it needs no
    // application, which would look for a display and a runtime folder outside the build tree.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    // Run by hand, the program needs no display either, and keeps away from the user's home.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        UseAHomeInTheBuildTree();
    }
    bw::GuardedApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
