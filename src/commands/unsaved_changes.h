// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tables' unsaved changes, kept in a file of their own while they are unsaved, so that a crash or
// a power cut loses none of them: which file they belong to, the four tables as they stood, and the
// tables of that file they were made on, so that they can be made again on the file as it is then.
//
// The file: the line "Brindlewick unsaved changes 2", the opened file's path and its name as chosen
// (each a UTF-8 line ending in LF), then the 11,212 bytes of the tables as a patch file holds them,
// then as many of the opened file's tables. The first version's file ("Brindlewick unsaved changes
// 1") ends after the tables: it gives no file tables.

#include <optional>
#include <string>

#include "model/strategic_data.h"
#include "platform/result.h"

namespace bw {

struct UnsavedChanges {
    std::string openedPath;
    std::string openedTitle;
    ExeTables tables;
    // The opened file's tables as the program last read or wrote them: what the changes were made on.
    // None in a file of the first version.
    std::optional<ExeTables> fileTables;
    friend bool operator==(const UnsavedChanges&, const UnsavedChanges&) = default;
};

// The changes of the model, made on fileTables, as the file keeps them.
UnsavedChanges UnsavedChangesOf(const StrategicData& data, const ExeTables& fileTables);

struct ChangesMadeAgain {
    ExeTables tables;
    int overwritten = 0;  // values changed both by the changes and in the file since, to another value
};

// The changes made again on the opened file's tables as they are now: each value the changes changed
// from the file tables takes their value, and every other value stays as now, also where another
// program changed it since. Where both changed a value, the changes' value is taken. Changes without
// file tables give their own tables whole.
ChangesMadeAgain MakeChangesAgain(const UnsavedChanges& changes, const ExeTables& now);

// Writes the file whole or not at all. A path or name with a line break in it cannot be kept.
Status WriteUnsavedChanges(const std::string& file, const UnsavedChanges& changes);

// What the file keeps; nothing when there is no such file or it is not one this program wrote whole.
std::optional<UnsavedChanges> ReadUnsavedChanges(const std::string& file);

}  // namespace bw
