// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/unsaved_changes.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "model/table_blocks.h"
#include "platform/file_io.h"

namespace bw {

namespace {

// Stores unsaved tables in a file, reads them back and applies them to tables that may have
// changed since. All of it rests on the byte image of EncodeTables and DecodeTables: the file
// holds one or two images after its text lines, and MakeChangesAgain compares images value by
// value. Whether fileTables is present decides the first line, the length of the file and whether
// a merge is possible.
constexpr std::string_view kFirstLine = "Brindlewick unsaved changes 2\n";
constexpr std::string_view kFirstVersionLine = "Brindlewick unsaved changes 1\n";
// ReadUnsavedChanges removes kFirstLine.size() characters whichever of the two lines it found, so
// the lengths must stay equal.
static_assert(kFirstLine.size() == kFirstVersionLine.size());

// Takes the text up to the next LF off the front of rest.
std::optional<std::string> TakeLine(std::string_view& rest) {
    const std::size_t end = rest.find('\n');
    // A last line without its LF counts as cut off and gives nothing; rest is then left as it was.
    if (end == std::string_view::npos) return std::nullopt;
    std::string line(rest.substr(0, end));
    rest.remove_prefix(end + 1);
    return line;
}

}  // namespace

UnsavedChanges UnsavedChangesOf(const StrategicData& data, const ExeTables& fileTables) {
    return UnsavedChanges{data.OpenedPath, data.OpenedTitle, TablesOf(data), fileTables};
}

ChangesMadeAgain MakeChangesAgain(const UnsavedChanges& changes, const ExeTables& now) {
    // Without the tables the changes were made on, changed values cannot be told from untouched
    // ones, so now is ignored and nothing is counted.
    if (!changes.fileTables) return {changes.tables, 0};
    // Every value of the tables is a 32-bit integer at a multiple of four in their image.
    const TablesImage made = EncodeTables(changes.tables);
    const TablesImage from = EncodeTables(*changes.fileTables);
    TablesImage again = EncodeTables(now);
    int overwritten = 0;
    // The 11,212 bytes make 2,803 values of four bytes, so the last step ends exactly at the end
    // of the image.
    for (std::size_t at = 0; at < kPatchFileSize; at += 4) {
        const auto same = [at](const TablesImage& a, const TablesImage& b) {
            return std::equal(a.begin() + at, a.begin() + at + 4, b.begin() + at);
        };
        if (same(made, from)) continue;
        // Say the changes took a value from 3 to 5. If the file now holds 7, the result is 5 and
        // one overwritten value is counted; if it holds 3 or 5, the result is 5 and nothing is
        // counted. A value the changes left at 3 was skipped above, so a 7 there stays.
        if (!same(again, from) && !same(again, made)) ++overwritten;
        std::copy_n(made.begin() + at, 4, again.begin() + at);
    }
    return {DecodeTables(again), overwritten};
}

Status WriteUnsavedChanges(const std::string& file, const UnsavedChanges& changes) {
    for (const std::string* text : {&changes.openedPath, &changes.openedTitle}) {
        // Follows what reading back needs: a line break would end the line early and shift
        // everything after it, and ReadUnsavedChanges refuses an empty line.
        if (text->empty() || text->find('\n') != std::string::npos) {
            return Error{*text, "the unsaved changes of a file named with a line break cannot be kept"};
        }
    }
    // The first line must agree with the number of images appended below, because the reader works
    // out the expected length from it.
    const std::string_view first = changes.fileTables ? kFirstLine : kFirstVersionLine;
    std::vector<std::uint8_t> bytes(first.begin(), first.end());
    for (const std::string* text : {&changes.openedPath, &changes.openedTitle}) {
        bytes.insert(bytes.end(), text->begin(), text->end());
        bytes.push_back('\n');
    }
    const auto append = [&bytes](const ExeTables& tables) {
        const TablesImage image = EncodeTables(tables);
        bytes.insert(bytes.end(), image.begin(), image.end());
    };
    append(changes.tables);
    if (changes.fileTables) append(*changes.fileTables);
    return WriteFileReplacing(file, bytes);
}

std::optional<UnsavedChanges> ReadUnsavedChanges(const std::string& file) {
    // A missing file, or anything there that is not a regular file, fails to open.
    const Result<std::string> content = ReadWholeFile(file);
    if (!content) return std::nullopt;
    std::string_view rest = *content;
    const bool withFileTables = rest.starts_with(kFirstLine);
    if (!withFileTables && !rest.starts_with(kFirstVersionLine)) return std::nullopt;
    rest.remove_prefix(kFirstLine.size());
    std::optional<std::string> path = TakeLine(rest);
    std::optional<std::string> title = path ? TakeLine(rest) : std::nullopt;
    const std::size_t size = withFileTables ? 2 * kPatchFileSize : kPatchFileSize;
    // The length must match exactly, 22,424 bytes with file tables or 11,212 without, so a file
    // cut short or with something added is refused. A title is only taken once there is a path, so
    // testing the title covers both.
    if (!title || path->empty() || title->empty() || rest.size() != size) return std::nullopt;
    const auto tablesAt = [&rest](std::size_t offset) {
        const auto* image = reinterpret_cast<const std::uint8_t*>(rest.data()) + offset;
        // Stays inside rest only because its size was tested above; the second image is read only
        // when withFileTables is set.
        return DecodeTables(std::span<const std::uint8_t, kPatchFileSize>(image, kPatchFileSize));
    };
    return UnsavedChanges{std::move(*path), std::move(*title), tablesAt(0),
                          withFileTables ? std::optional(tablesAt(kPatchFileSize)) : std::nullopt};
}

}  // namespace bw
