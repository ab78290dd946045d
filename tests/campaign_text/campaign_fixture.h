// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A campaign on disk beside the folder its text is exported into, and the small edits a modder
// makes to that text.

#include <map>
#include <string>
#include <vector>

#include "mapfiles/demo_campaign.h"

namespace bw::test {

// The demo campaign with every value the window would show as odd, and every byte a text can hold:
// type code 75, an exit to map 200, a briefing with a lone CR and a lone LF, names made of the
// bytes 0x80 to 0x9F (one filling its field without a NUL), a name with bytes after its NUL,
// non-zero reserved bytes, and a briefing holding each byte 0x01 to 0xFF.
Campaign OddCampaign();

// Each file under folder, by relative name, leaving out backups (".bak").
std::map<std::string, std::vector<std::uint8_t>> FilesWithoutBackups(const std::string& folder);

std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
// Replaces the one occurrence of from in the file; fails the test when from is not there once.
void ReplaceInFile(const std::string& path, const std::string& from, const std::string& to);

}  // namespace bw::test
