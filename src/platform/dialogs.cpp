// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs.h"

#include "platform/file_io.h"

namespace bw {

// Turns a filter string into name and pattern pairs, and runs a save dialog in a loop until the
// path passes the caller's check or the user gives up.
std::vector<FileFilter> ParseFilterList(const std::string& list) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t bar = list.find('|', start);
        parts.push_back(list.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::vector<FileFilter> filters;
    // An odd last part is dropped: "A|*.a|B" gives one filter. An empty list splits into one empty
    // part and so gives none.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        filters.push_back(FileFilter{parts[i], parts[i + 1]});
    return filters;
}

std::optional<ChosenFile> ChooseFileToReplace(Dialogs& dialogs, FileDialogSettings settings,
                                              const SaveTargetCheck& problemOf) {
    for (;;) {
        std::optional<ChosenFile> chosen = dialogs.ChooseFileToSave(settings);
        if (!chosen) return std::nullopt;
        if (const std::optional<std::string> problem = problemOf(chosen->path)) {
            dialogs.ShowMessage("Error: " + *problem);
            // settings is this function's own copy, so the reopened dialog starts from the refused
            // choice while the caller's settings stay as they were.
            settings.initialFolder = ParentFolder(chosen->path);
            settings.initialFile = chosen->title;
            continue;
        }
        if (PathExists(chosen->path) &&
            dialogs.AskYesNo("Overwrite file " + chosen->path + "?") == Answer::No)
            return std::nullopt;
        return chosen;
    }
}

}  // namespace bw
