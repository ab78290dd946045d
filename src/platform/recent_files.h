// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File > Open Recent's list, kept in the program's settings file (the INI file the install lookup
// reads) as its section [RecentFiles]: keys File1, File2, ... in order, the most recent first. Only
// that section is ever rewritten; every other line of the file stays exactly as it was.

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace bw {

// How many files the list keeps.
inline constexpr std::size_t kRecentFileCount = 6;

// The list in an INI text, or in the file at path (empty when the file is missing or unreadable).
// Empty values are skipped and the list is cut at kRecentFileCount.
std::vector<std::string> RecentFilesIn(std::string_view iniText);
std::vector<std::string> ReadRecentFiles(const std::string& settingsFile);

// The list with path first, an earlier entry of the same path dropped, cut at kRecentFileCount.
std::vector<std::string> WithRecentFile(std::vector<std::string> files, const std::string& path);
// The list without path.
std::vector<std::string> WithoutRecentFile(std::vector<std::string> files, const std::string& path);

// iniText with its [RecentFiles] section replaced by the list's (at the end of the text; no
// section when the list is empty) and every other line as it was.
std::string IniTextWithRecentFiles(std::string_view iniText, const std::vector<std::string>& files);

// Writes the list into the settings file, creating the file and its folder when missing; the file
// is replaced whole or not at all.
Status WriteRecentFiles(const std::string& settingsFile, const std::vector<std::string>& files);

}  // namespace bw
