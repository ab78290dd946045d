// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tables' unsaved changes, kept in a file of their own while they are unsaved, so that a crash or
// a power cut loses none of them: which file they belong to, and the four tables as they stood.
//
// The file: the line "Brindlewick unsaved changes 1", the opened file's path and its name as chosen
// (each a UTF-8 line ending in LF), then the 11,212 bytes of the tables as a patch file holds them.

#include <optional>
#include <string>

#include "model/strategic_data.h"
#include "platform/result.h"

namespace bw {

struct UnsavedChanges {
    std::string openedPath;
    std::string openedTitle;
    ExeTables tables;
    friend bool operator==(const UnsavedChanges&, const UnsavedChanges&) = default;
};

// The changes of the model as the file keeps them.
UnsavedChanges UnsavedChangesOf(const StrategicData& data);

// Writes the file whole or not at all. A path or name with a line break in it cannot be kept.
Status WriteUnsavedChanges(const std::string& file, const UnsavedChanges& changes);

// What the file keeps; nothing when there is no such file or it is not one this program wrote whole.
std::optional<UnsavedChanges> ReadUnsavedChanges(const std::string& file);

}  // namespace bw
