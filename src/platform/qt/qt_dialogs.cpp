// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include "platform/qt/qt_text.h"

namespace bw {

namespace {

// Qt's file dialog gives path-must-exist no option of its own: a name typed into a folder that is
// not there is refused here, and the dialog stays open.
class PathCheckingFileDialog final : public QFileDialog {
  public:
    PathCheckingFileDialog(QWidget* owner, bool pathMustExist)
        : QFileDialog(owner), pathMustExist_(pathMustExist) {}

    void accept() override {
        const QStringList files = selectedFiles();
        if (pathMustExist_ && !files.isEmpty()) {
            const QFileInfo chosen(files.first());
            if (!chosen.isDir() && !QFileInfo(chosen.absolutePath()).isDir()) {
                const QString folder = QDir::toNativeSeparators(chosen.absolutePath());
                QtDialogs(this).ShowMessage(ToUtf8(folder) +
                                            "\r\nThe folder does not exist. Check the path and try again.");
                return;
            }
        }
        QFileDialog::accept();
    }

  private:
    bool pathMustExist_;
};

// A box asked for just after its owner was shown, before the window system has put the owner on the
// screen (a file on the command line that cannot be opened), is placed before the owner has its
// place: in the corner of the screen under X11. It waits until the owner is on the screen, for at most
// half a second; an owner already there, hidden or minimized is not waited for.
void WaitUntilOnScreen(QWidget* owner) {
    if (owner == nullptr) return;
    QWidget* window = owner->window();
    QWindow* handle = window->windowHandle();
    if (!window->isVisible() || window->isMinimized() || handle == nullptr || handle->isExposed()) return;
    QEventLoop loop;
    QElapsedTimer waited;
    waited.start();
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (handle->isExposed() || waited.elapsed() >= 500) loop.quit();
    });
    look.start(5);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool IsAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

}  // namespace

QString MessageText(const std::string& text) {
    QString shown = ToQString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

QString CaseBlindPattern(const QString& pattern) {
    QString blind;
    for (const QChar c : pattern) {
        if (IsAsciiLetter(c)) {
            blind += u'[';
            blind += c.toUpper();
            blind += c.toLower();
            blind += u']';
        } else {
            blind += c;
        }
    }
    return blind;
}

QStringList QtNameFilters(const std::string& filterList) {
    QStringList filters;
    for (const FileFilter& filter : ParseFilterList(filterList)) {
        QStringList patterns;
        for (const QString& pattern : ToQString(filter.pattern).split(u';', Qt::SkipEmptyParts)) {
            patterns << CaseBlindPattern(pattern.trimmed());
        }
        filters << ToQString(filter.name) + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

QWidget* DialogOwner(QWidget* owner) {
    if (owner == nullptr) return nullptr;
    QWidget* active = QApplication::activeWindow();
    for (const QWidget* w = active; w != nullptr; w = w->parentWidget()) {
        if (w == owner->window()) return active;
    }
    return owner;
}

QtDialogs::QtDialogs(QWidget* owner) : owner_(owner) {}

QWidget* QtDialogs::Owner() {
    if (QApplication::activeWindow() == nullptr && last_ != nullptr && last_->isVisible()) return last_;
    last_ = DialogOwner(owner_);
    return last_;
}

void QtDialogs::ShowMessage(const std::string& text) {
    QWidget* owner = Owner();
    WaitUntilOnScreen(owner);
    QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, MessageText(text), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

Answer QtDialogs::AskYesNo(const std::string& text) {
    QWidget* owner = Owner();
    WaitUntilOnScreen(owner);
    QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, MessageText(text),
                    QMessageBox::Yes | QMessageBox::No, owner);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void QtDialogs::Beep() { QApplication::beep(); }

std::optional<ChosenFile> QtDialogs::ChooseFileToOpen(const FileDialogSettings& settings) {
    return ChooseFile(settings, false);
}

std::optional<ChosenFile> QtDialogs::ChooseFileToSave(const FileDialogSettings& settings) {
    return ChooseFile(settings, true);
}

std::optional<ChosenFile> QtDialogs::ChooseFile(const FileDialogSettings& settings, bool save) {
    PathCheckingFileDialog dialog(Owner(), settings.pathMustExist);
    // The save dialog asks no overwrite question: the command asks its own.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                      QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(settings.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList filters = QtNameFilters(settings.filter);
    dialog.setNameFilters(filters);
    if (settings.initialFilter >= 0 && settings.initialFilter < filters.size()) {
        dialog.selectNameFilter(filters.at(settings.initialFilter));
    }
    if (!settings.initialFolder.empty()) dialog.setDirectory(ToQString(settings.initialFolder));
    if (!settings.initialFile.empty()) dialog.selectFile(ToQString(settings.initialFile));
    if (!settings.defaultExtension.empty()) dialog.setDefaultSuffix(ToQString(settings.defaultExtension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    QString path = dialog.selectedFiles().first();
    // Qt adds it only to a name without a dot ("Campaign v1.2" would stay without it, and be a file
    // the program then does not open as its kind), and asks whether the typed name is a folder in the
    // program's working folder, not in the folder shown, leaving it off when one of that name is
    // there: so the name is given it here whenever it does not end in it.
    const QString suffix = u'.' + dialog.defaultSuffix();
    if (save && !dialog.defaultSuffix().isEmpty() &&
        !QFileInfo(path).fileName().endsWith(suffix, Qt::CaseInsensitive) && !QFileInfo(path).isDir()) {
        path += suffix;
    }
    path = QDir::toNativeSeparators(path);
    return ChosenFile{ToUtf8(path), ToUtf8(QFileInfo(path).fileName())};
}

void QtDialogs::EndProgram() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);  // NOLINT(cert-err33-c): the program ends next; a failed flush has no one to tell
    std::_Exit(EXIT_FAILURE);
}

}  // namespace bw
