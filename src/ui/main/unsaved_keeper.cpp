// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/unsaved_keeper.h"

#include <QLockFile>

#include "platform/file_io.h"
#include "platform/qt/qt_text.h"

namespace bw {

UnsavedKeeper::UnsavedKeeper(const std::string& settingsFile) {
    if (settingsFile.empty()) return;
    folder_ = JoinPath(ParentFolder(settingsFile), "Unsaved");
    file_ = JoinPath(folder_, "tables");
}

UnsavedKeeper::~UnsavedKeeper() = default;

bool UnsavedKeeper::Holding() {
    if (hold_ == Hold::NotYet) {
        hold_ = Hold::Refused;
        if (folder_.empty() || !CreateFolders(folder_).ok()) return false;
        auto lock = std::make_unique<QLockFile>(ToQString(JoinPath(folder_, "lock")));
        // Held as long as the program runs: only a lock whose program is gone is taken over, never
        // one for its age.
        lock->setStaleLockTime(0);
        if (!lock->tryLock()) return false;
        lock_ = std::move(lock);
        hold_ = Hold::Held;
    }
    return hold_ == Hold::Held;
}

Status UnsavedKeeper::Keep(const StrategicData& data) {
    if (!data.Dirty || data.OpenedPath.empty()) {
        Forget();
        return {};
    }
    if (!Holding()) return {};
    return WriteUnsavedChanges(file_, UnsavedChangesOf(data));
}

std::optional<UnsavedChanges> UnsavedKeeper::Left() {
    if (folder_.empty() || !PathExists(file_) || !Holding()) return std::nullopt;
    return ReadUnsavedChanges(file_);
}

void UnsavedKeeper::Forget() {
    if (hold_ == Hold::Held) (void)RemoveFile(file_);  // none there is as good as removed
}

void UnsavedKeeper::StopKeeping() {
    lock_.reset();
    hold_ = Hold::Refused;
}

}  // namespace bw
