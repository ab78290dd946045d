// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/unsaved_changes.h"

#include <string_view>
#include <vector>

#include "model/table_blocks.h"
#include "platform/file_io.h"

namespace bw {

namespace {

constexpr std::string_view kFirstLine = "Brindlewick unsaved changes 1\n";

// Takes the text up to the next LF off the front of rest.
std::optional<std::string> TakeLine(std::string_view& rest) {
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    std::string line(rest.substr(0, end));
    rest.remove_prefix(end + 1);
    return line;
}

}  // namespace

UnsavedChanges UnsavedChangesOf(const StrategicData& data) {
    return UnsavedChanges{data.OpenedPath, data.OpenedTitle, TablesOf(data)};
}

Status WriteUnsavedChanges(const std::string& file, const UnsavedChanges& changes) {
    for (const std::string* text : {&changes.openedPath, &changes.openedTitle}) {
        if (text->empty() || text->find('\n') != std::string::npos) {
            return Error{*text, "the unsaved changes of a file named with a line break cannot be kept"};
        }
    }
    std::vector<std::uint8_t> bytes(kFirstLine.begin(), kFirstLine.end());
    for (const std::string* text : {&changes.openedPath, &changes.openedTitle}) {
        bytes.insert(bytes.end(), text->begin(), text->end());
        bytes.push_back('\n');
    }
    const TablesImage image = EncodeTables(changes.tables);
    bytes.insert(bytes.end(), image.begin(), image.end());
    return WriteFileReplacing(file, bytes);
}

std::optional<UnsavedChanges> ReadUnsavedChanges(const std::string& file) {
    // A missing file, or anything there that is not a regular file, fails to open.
    const Result<std::string> content = ReadWholeFile(file);
    if (!content) return std::nullopt;
    std::string_view rest = *content;
    if (!rest.starts_with(kFirstLine)) return std::nullopt;
    rest.remove_prefix(kFirstLine.size());
    std::optional<std::string> path = TakeLine(rest);
    std::optional<std::string> title = path ? TakeLine(rest) : std::nullopt;
    if (!title || path->empty() || title->empty() || rest.size() != kPatchFileSize) return std::nullopt;
    const auto* tables = reinterpret_cast<const std::uint8_t*>(rest.data());
    return UnsavedChanges{
        std::move(*path), std::move(*title),
        DecodeTables(std::span<const std::uint8_t, kPatchFileSize>(tables, kPatchFileSize))};
}

}  // namespace bw
