// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recent_files.h"

#include <algorithm>

#include "platform/file_io.h"
#include "platform/ini_settings.h"

namespace bw {

namespace {

// Turns the recent files list into INI entries and back, leaving the file and section handling to
// file_io and ini_settings. The list functions work on copies, so a change lasts only once the
// caller hands the returned list to WriteRecentFiles.
constexpr std::string_view kSection = "RecentFiles";

// Positions count from 0 and keys from 1: position 0 is File1.
std::string KeyOf(std::size_t position) { return "File" + std::to_string(position + 1); }

IniEntries EntriesOf(const std::vector<std::string>& files) {
    IniEntries entries;
    for (std::size_t position = 0; position < files.size(); ++position)
        entries.emplace_back(KeyOf(position), files[position]);
    return entries;
}

}  // namespace

// Looks at File1 to File24 at most (6 * 4) and stops early once six non-empty values are found.
std::vector<std::string> RecentFilesIn(std::string_view iniText) {
    std::vector<std::string> files;
    // Keys are read in order; a gap ends nothing, since a user may have removed a line.
    for (std::size_t position = 0; position < kRecentFileCount * 4 && files.size() < kRecentFileCount;
         ++position) {
        const std::optional<std::string> value = FindIniValue(iniText, kSection, KeyOf(position));
        if (value && !value->empty()) files.push_back(*value);
    }
    return files;
}

std::vector<std::string> ReadRecentFiles(const std::string& settingsFile) {
    const Result<std::string> text = ReadWholeFile(settingsFile);
    return text ? RecentFilesIn(*text) : std::vector<std::string>{};
}

std::vector<std::string> WithRecentFile(std::vector<std::string> files, const std::string& path) {
    // Removing first makes a reopened file move to the front instead of appearing twice. Six other
    // files plus a new path make seven, and the oldest drops off.
    files = WithoutRecentFile(std::move(files), path);
    files.insert(files.begin(), path);
    if (files.size() > kRecentFileCount) files.resize(kRecentFileCount);
    return files;
}

std::vector<std::string> WithoutRecentFile(std::vector<std::string> files, const std::string& path) {
    // Paths are compared byte for byte, so two spellings of one file are separate entries.
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    return files;
}

std::string IniTextWithRecentFiles(std::string_view iniText, const std::vector<std::string>& files) {
    return IniTextWithSection(iniText, kSection, EntriesOf(files));
}

Status WriteRecentFiles(const std::string& settingsFile, const std::vector<std::string>& files) {
    return WriteIniSection(settingsFile, kSection, EntriesOf(files));
}

}  // namespace bw
