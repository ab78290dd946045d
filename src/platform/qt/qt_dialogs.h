// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialogs interface over Qt Widgets. Every box is titled with the application's title, shows no
// icon and shows its text as plain text; questions have Yes as the default button and answer No when
// closed. The file dialogs are Qt's own (not the desktop's), so that every setting of
// FileDialogSettings is honoured the same way on every system.

#include <QPointer>
#include <QString>
#include <QStringList>

#include "platform/dialogs.h"

class QWidget;

namespace bw {

// A text of the program as a box shows it: its CR LF line breaks become LF.
QString MessageText(const std::string& text);

// A wildcard pattern that matches file names in any letter case, so that a case-sensitive file
// system shows cc4.exe under "CC4.EXE": each ASCII letter becomes the bracket of its two cases
// ("CC4.EXE" gives "[Cc][Cc]4.[Ee][Xx][Ee]").
QString CaseBlindPattern(const QString& pattern);

// A filter list ("Name|pattern|...", patterns separated by ';') as Qt name filters, each
// "Name (patterns)" with the patterns made case-blind. The file dialogs hide the part in the last
// parentheses, so each entry shows exactly its name.
QStringList QtNameFilters(const std::string& filterList);

// The window a box or dialog of owner's program goes over: the active window when that is owner's
// own window or one it owns (a Strategic Map window, a dialog), since the user asked from there and
// the window system gives the focus back to the box's owner when it closes; otherwise owner.
QWidget* DialogOwner(QWidget* owner);

class QtDialogs final : public Dialogs {
  public:
    // Boxes and file dialogs are shown over DialogOwner(owner); owner may be null. One asked for
    // just after another closed, before the window system has made any window active again (a
    // question after a file dialog), goes over the same window as that one.
    explicit QtDialogs(QWidget* owner);
    // For a window that is handed its dialogs before it exists: the owner of every later box.
    void SetOwner(QWidget* owner) { owner_ = owner; }

    void ShowMessage(const std::string& text) override;
    Answer AskYesNo(const std::string& text) override;
    void Beep() override;
    std::optional<ChosenFile> ChooseFileToOpen(const FileDialogSettings& settings) override;
    std::optional<ChosenFile> ChooseFileToSave(const FileDialogSettings& settings) override;
    // Flushes the standard streams and ends the process with std::_Exit(EXIT_FAILURE): no window is
    // asked whether it may close, no destructor or exit handler runs, nothing is saved.
    [[noreturn]] void EndProgram() override;

  private:
    std::optional<ChosenFile> ChooseFile(const FileDialogSettings& settings, bool save);
    QWidget* Owner();

    QWidget* owner_;
    QPointer<QWidget> last_;  // the window the last box or dialog went over
};

}  // namespace bw
