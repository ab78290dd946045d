// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every modal the program shows, and the beep, go through this interface: the commands and windows
// are written against it, the Qt implementation lives in platform/qt, and tests use a scripted fake
// that records each text and answers from a script. Texts are UTF-8; a line break may be written
// CR LF or LF.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bw {

// The application's title: the title of every message box.
inline constexpr const char* kApplicationTitle = "Brindlewick";

enum class Answer { Yes, No };

// One entry of a filter list: the name shown and the pattern (e.g. "*.bwp", or "CC4.EXE").
struct FileFilter {
    std::string name;
    std::string pattern;
};

// Splits "Name|pattern|Name|pattern" into its pairs.
std::vector<FileFilter> ParseFilterList(const std::string& list);

struct FileDialogSettings {
    std::string filter;            // "Name|pattern|Name|pattern..."
    int initialFilter = 0;         // index of the entry selected at first
    std::string initialFolder;     // "" for the system's choice
    std::string initialFile;       // the name the dialog starts with ("" for none)
    std::string defaultExtension;  // e.g. ".BWP", added to a name chosen to save to that does not end in it
                                   // (in any letter case); "" for none
    bool fileMustExist = false;
    bool pathMustExist = false;
};

struct ChosenFile {
    std::string path;   // the full path
    std::string title;  // the bare file name
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // A message box with an OK button, titled kApplicationTitle, no icon.
    virtual void ShowMessage(const std::string& text) = 0;
    // A question with Yes and No, Yes the default button; gives the button pressed (No when closed).
    virtual Answer AskYesNo(const std::string& text) = 0;
    virtual void Beep() = 0;
    // The open-file and save-file dialogs; nothing when cancelled. The save dialog asks no overwrite
    // question of its own.
    virtual std::optional<ChosenFile> ChooseFileToOpen(const FileDialogSettings& settings) = 0;
    virtual std::optional<ChosenFile> ChooseFileToSave(const FileDialogSettings& settings) = 0;
    // Ends the program at once: no window is asked whether it may close, nothing is saved.
    virtual void EndProgram() = 0;
};

// What is wrong with a path chosen to save to, in words a user reads; nothing when it may be written.
using SaveTargetCheck = std::function<std::optional<std::string>(const std::string& path)>;

// The save-file dialog until it gives a path the check has nothing against (each problem shown as
// "Error: ..." and the dialog opened again at the folder and name chosen), then, when anything is at
// that path, hidden and system files too, the question whether to overwrite it. Nothing when the
// dialog is cancelled or the answer is No.
std::optional<ChosenFile> ChooseFileToReplace(Dialogs& dialogs, FileDialogSettings settings,
                                              const SaveTargetCheck& problemOf);

}  // namespace bw
