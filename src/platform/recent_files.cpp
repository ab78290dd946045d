// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recent_files.h"

#include <algorithm>

#include "platform/file_io.h"
#include "platform/ini_settings.h"

namespace bw {

namespace {

constexpr std::string_view kSection = "RecentFiles";

std::string KeyOf(std::size_t position) { return "File" + std::to_string(position + 1); }

// A value as QSettings would read it back whole: in double quotes, with \ and " escaped, so that
// blanks at its ends, commas and semicolons stay part of it.
std::string QuotedIniValue(const std::string& value) {
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '\\' || c == '"') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// Whether a line is a section header, and whether it names the section of the list.
bool IsSectionHeader(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t");
    return start != std::string_view::npos && line[start] == '[';
}

bool IsListHeader(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t");
    const std::size_t end = line.find(']');
    return IsSectionHeader(line) && end != std::string_view::npos &&
           line.substr(start + 1, end - start - 1) == kSection;
}

}  // namespace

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
    files = WithoutRecentFile(std::move(files), path);
    files.insert(files.begin(), path);
    if (files.size() > kRecentFileCount) files.resize(kRecentFileCount);
    return files;
}

std::vector<std::string> WithoutRecentFile(std::vector<std::string> files, const std::string& path) {
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    return files;
}

std::string IniTextWithRecentFiles(std::string_view iniText, const std::vector<std::string>& files) {
    std::string kept;
    bool inList = false;
    std::size_t start = 0;
    while (start < iniText.size()) {
        std::size_t end = iniText.find('\n', start);
        end = end == std::string_view::npos ? iniText.size() : end + 1;
        const std::string_view line = iniText.substr(start, end - start);
        if (IsSectionHeader(line)) inList = IsListHeader(line);
        if (!inList) kept += line;
        start = end;
    }
    if (files.empty()) return kept;
    const bool crlf = kept.find("\r\n") != std::string::npos;
    const std::string newline = crlf ? "\r\n" : "\n";
    if (!kept.empty() && kept.back() != '\n') kept += newline;
    if (!kept.empty() && kept.find_last_not_of("\r\n") != std::string::npos) kept += newline;
    kept += "[" + std::string(kSection) + "]" + newline;
    for (std::size_t position = 0; position < files.size(); ++position) {
        kept += KeyOf(position) + "=" + QuotedIniValue(files[position]) + newline;
    }
    return kept;
}

Status WriteRecentFiles(const std::string& settingsFile, const std::vector<std::string>& files) {
    std::string text;
    if (PathExists(settingsFile)) {
        Result<std::string> read = ReadWholeFile(settingsFile);
        if (!read) return read.error();
        text = std::move(*read);
    } else if (Status made = CreateFolders(ParentFolder(settingsFile)); !made) {
        return made;
    }
    const std::string written = IniTextWithRecentFiles(text, files);
    if (written == text) return {};
    return WriteFileReplacing(
        settingsFile, std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()));
}

}  // namespace bw
