// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/unsaved_keeper.h"

#include <QLockFile>

#include "platform/file_io.h"
#include "platform/qt/qt_text.h"

namespace bw {

UnsavedKeeper::UnsavedKeeper(const std::string& settingsFile) {
    if (settingsFile.empty()) return;
    const std::string folder = JoinPath(ParentFolder(settingsFile), "Unsaved");
    if (!CreateFolders(folder).ok()) return;
    auto lock = std::make_unique<QLockFile>(ToQString(JoinPath(folder, "lock")));
    // Held as long as the program runs: only a lock whose program is gone is taken over, never one
    // for its age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock()) return;
    lock_ = std::move(lock);
    file_ = JoinPath(folder, "tables");
}

UnsavedKeeper::~UnsavedKeeper() = default;

Status UnsavedKeeper::Keep(const StrategicData& data) {
    if (!Keeping()) return {};
    if (!data.Dirty || data.OpenedPath.empty()) {
        Forget();
        return {};
    }
    return WriteUnsavedChanges(file_, UnsavedChangesOf(data));
}

std::optional<UnsavedChanges> UnsavedKeeper::Left() const {
    if (!Keeping()) return std::nullopt;
    return ReadUnsavedChanges(file_);
}

void UnsavedKeeper::Forget() {
    if (Keeping() && PathExists(file_)) (void)RemoveFile(file_);
}

void UnsavedKeeper::StopKeeping() { lock_.reset(); }

}  // namespace bw
