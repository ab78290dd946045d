// SPDX-License-Identifier: GPL-3.0-or-later
// brindlewick [FILE]: the main window over an empty strategic layer; FILE, when given, is opened as
// File > Open opens its choice, unless unsaved changes that the last run left are restored instead.

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "model/strategic_data.h"
#include "platform/console.h"
#include "platform/file_io.h"
#include "platform/install_location.h"
#include "platform/qt/field_commit_guard.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_text.h"
#include "ui/main/form1.h"

int main(int argc, char** argv) {
    // A save that would take a file past the size limit then fails with a message, as on a full disk.
    bw::ReportSignalledWritesAsWriteErrors();
    bw::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(bw::kApplicationTitle);
    QGuiApplication::setDesktopFileName("brindlewick");  // the installed desktop entry, for its icon

    bw::StrategicData data;
    bw::QtDialogs dialogs(nullptr);
    bw::SystemInstallLocation installLocation;
    bw::Form1 window(data, dialogs, installLocation, bw::ProgramSettingsFile());
    dialogs.SetOwner(&window);
    window.show();

    // Changes restored from a run that did not close come first: the file they belong to is open then.
    const bool restored = window.OfferUnsavedChanges();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        const QString path = QDir::toNativeSeparators(QFileInfo(arguments.at(1)).absoluteFilePath());
        if (!restored) {
            window.OpenFile(bw::ChosenFile{bw::ToUtf8(path), bw::ToUtf8(QFileInfo(path).fileName())});
        } else if (!bw::SameFile(bw::ToUtf8(path), data.OpenedPath)) {
            dialogs.ShowMessage(bw::ToUtf8(path) +
                                " was not opened, so that the restored changes stay open. Open it once they "
                                "are saved.");
        }
    }
    // For the start-up benchmark: quit as soon as the shown window has been painted.
    if (qEnvironmentVariableIsSet("BRINDLEWICK_QUIT_WHEN_SHOWN")) {
        QTimer::singleShot(0, &app, [&window] {
            window.repaint();
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
