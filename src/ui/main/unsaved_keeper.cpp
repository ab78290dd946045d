// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/unsaved_keeper.h"

#include <QLockFile>

#include "platform/file_io.h"
#include "platform/qt/qt_text.h"

namespace bw {
namespace {

// Whether the lock file says which program holds it, as each one taken does.
bool NamesAProgram(const QLockFile& lock) {
    qint64 pid = 0;
    QString host;
    QString app;
    return lock.getLockInfo(&pid, &host, &app);
}

}  // namespace

UnsavedKeeper::UnsavedKeeper(const std::string& settingsFile) {
    if (settingsFile.empty()) return;
    folder_ = JoinPath(ParentFolder(settingsFile), "Unsaved");
    file_ = JoinPath(folder_, "tables");
}

UnsavedKeeper::~UnsavedKeeper() = default;

Status UnsavedKeeper::TakeLock(bool offering) {
    if (hold_ != Hold::NotYet) return {};
    if (folder_.empty()) {
        hold_ = Hold::Refused;
        return {};
    }
    // What keeps this program from keeping a copy is said, and tried again at the next change.
    if (Status made = CreateFolders(folder_); !made) return made;
    const std::string lockFile = JoinPath(folder_, "lock");
    auto lock = std::make_unique<QLockFile>(ToQString(lockFile));
    // Held as long as the program runs: only a lock whose program is gone is taken over, never
    // one for its age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock() && lock->error() == QLockFile::LockFailedError && !NamesAProgram(*lock)) {
        // A lock file that names no program (a power cut kept its name but not its bytes) is stale,
        // whatever its age: Qt removes it only where no running program holds it open.
        if (lock->removeStaleLockFile()) (void)lock->tryLock();
    }
    if (!lock->isLocked()) {
        if (lock->error() == QLockFile::LockFailedError) {
            if (!NamesAProgram(*lock))
                return Error{lockFile, "could not take over the lock file, which names no program"};
            hold_ = Hold::Refused;  // another running program keeps the copy
            return {};
        }
        return Error{lockFile, lock->error() == QLockFile::PermissionError
                                   ? "could not create the lock file: Permission denied"
                                   : "could not create the lock file"};
    }
    if (!offering && PathExists(file_)) {
        // A copy this program neither wrote nor offered: that of another run, which ended without
        // closing while this one ran. It stays for the next start to offer; the lock is let go with
        // it, and taken again at the next change once the copy is gone.
        return Error{file_,
                     "the unsaved changes of another run of Brindlewick, which did not close, are kept "
                     "here to be offered when Brindlewick next starts"};
    }
    lock_ = std::move(lock);
    hold_ = Hold::Held;
    return {};
}

Status UnsavedKeeper::Keep(const StrategicData& data, const ExeTables& fileTables) {
    if (!data.Dirty || data.OpenedPath.empty()) {
        Forget();
        return {};
    }
    if (Status taken = TakeLock(false); !taken) return taken;
    if (hold_ != Hold::Held) return {};
    return WriteUnsavedChanges(file_, UnsavedChangesOf(data, fileTables));
}

Result<std::optional<UnsavedChanges>> UnsavedKeeper::Left() {
    using Found = std::optional<UnsavedChanges>;
    if (folder_.empty() || !PathExists(file_)) return Found();
    (void)TakeLock(true);
    if (hold_ != Hold::Held) return Found();
    if (Found left = ReadUnsavedChanges(file_)) return left;
    return SetAsideUnreadable();
}

Error UnsavedKeeper::SetAsideUnreadable() {
    const std::string unread =
        "the unsaved changes kept from the last run could not be read (the file is damaged, cut short or "
        "unreadable), so they cannot be restored";
    std::string aside = file_ + ".unreadable";
    for (int n = 2; PathExists(aside); ++n) aside = file_ + ".unreadable." + std::to_string(n);
    if (const Status moved = RenameFile(file_, aside); !moved) {
        StopKeeping();
        return Error{file_, unread +
                                "; the file stays here, and this run keeps no copy of its own, since it "
                                "could not be moved aside: " +
                                moved.error().Text()};
    }
    return Error{aside, unread + "; the file is kept under this name"};
}

void UnsavedKeeper::Forget() {
    if (hold_ == Hold::Held) (void)RemoveFile(file_);  // none there is as good as removed
}

void UnsavedKeeper::StopKeeping() {
    lock_.reset();
    hold_ = Hold::Refused;
}

}  // namespace bw
