// SPDX-License-Identifier: GPL-3.0-or-later
// brindlewick [FILE]: the main window over an empty strategic layer; FILE, when given, is opened as
// File > Open opens its choice, once the window is on the screen.

#include "model/strategic_data.h"
#include "platform/install_location.h"
#include "platform/qt/field_commit_guard.h"
#include "platform/qt/qt_dialogs.h"
#include "ui/main/command_line_file.h"
#include "ui/main/form1.h"

int main(int argc, char** argv) {
    bw::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(bw::kApplicationTitle);
    QGuiApplication::setDesktopFileName("brindlewick");  // the installed desktop entry, for its icon

    bw::StrategicData data;
    bw::QtDialogs dialogs(nullptr);
    bw::SystemInstallLocation installLocation;
    bw::Form1 window(data, dialogs, installLocation, bw::ProgramSettingsFile());
    dialogs.SetOwner(&window);
    window.show();

    // For the start-up benchmark: quit as soon as the shown window has been painted with the file of
    // the command line open.
    const bool quitWhenShown = qEnvironmentVariableIsSet("BRINDLEWICK_QUIT_WHEN_SHOWN");
    bw::OpenCommandLineFile(window, QApplication::arguments(), [&window, quitWhenShown] {
        if (!quitWhenShown) return;
        window.repaint();
        QApplication::quit();
    });
    return QApplication::exec();
}
