// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// While the tables have unsaved changes, a copy of them is kept in the folder "Unsaved" beside the
// program's settings file: written again after each change, removed once nothing is unsaved or the
// window closes. A run that ended otherwise (a crash, a power cut, the session ended by force)
// leaves it for the next run to offer back. One running program keeps the copy: the folder's lock
// file says which, and one started beside it keeps none.

#include <memory>
#include <optional>
#include <string>

#include "commands/unsaved_changes.h"
#include "model/strategic_data.h"
#include "platform/result.h"

class QLockFile;

namespace bw {

class UnsavedKeeper {
  public:
    // settingsFile: the program's settings file; empty keeps nothing.
    explicit UnsavedKeeper(const std::string& settingsFile);
    ~UnsavedKeeper();
    UnsavedKeeper(const UnsavedKeeper&) = delete;
    UnsavedKeeper& operator=(const UnsavedKeeper&) = delete;

    // The copy as the model stands, made on fileTables (the opened file's tables as last read or
    // written): written when an opened file has unsaved changes, else removed.
    Status Keep(const StrategicData& data, const ExeTables& fileTables);
    // What a run that did not close left; nothing when it left nothing, or the program that left it
    // still runs. A copy that cannot be read is moved aside, to be looked at, and the Error says where
    // it is.
    Result<std::optional<UnsavedChanges>> Left();
    // Removes the copy, when this program keeps it.
    void Forget();
    // Keeps no copy from now on and leaves the one there is for the next run.
    void StopKeeping();

  private:
    // Takes the lock that says this program keeps the copy, when it is not yet decided whether it
    // does: the first time it is asked, so that a program that never has anything unsaved never
    // writes the lock file (or waits for it to reach the disk). hold_ then says. offering: the copy
    // there is taken to offer it; else a copy there is another run's, left alone. The Status says why
    // no copy can be kept, except when another running program keeps it.
    Status TakeLock(bool offering);
    // Moves the copy, which cannot be read, to a name of its own that says so ("tables.unreadable",
    // "tables.unreadable.2", ...), out of the way of this run's copy; when it cannot be moved it
    // stays, and this run keeps none. What the user is told.
    Error SetAsideUnreadable();

    enum class Hold { NotYet, Held, Refused };
    std::string folder_;  // empty: keeps nothing
    std::string file_;
    Hold hold_ = Hold::NotYet;
    std::unique_ptr<QLockFile> lock_;  // held while this program keeps the copy
};

}  // namespace bw
