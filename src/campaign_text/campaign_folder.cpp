// SPDX-License-Identifier: GPL-3.0-or-later
#include "campaign_text/campaign_folder.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <span>

#include "mapfiles/roster_scan.h"
#include "platform/file_io.h"
#include "platform/text.h"

namespace bw {

namespace {

bool IsJsonName(std::string_view name) { return HasExtensionIgnoringCase(name, kJsonExtension); }

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Writes text as the whole content of path unless the file already holds exactly that; gives
// whether it wrote.
Result<bool> WriteTextFile(const std::string& path, const std::string& text) {
    if (RegularFileExists(path)) {
        if (Result<std::string> old = ReadWholeFile(path); old && *old == text) return false;
    }
    if (Status written = WriteFileReplacing(path, Bytes(text)); !written) return written.error();
    return true;
}

// The names of the map text files in a folder ("Ashford.btd.json"); none when there is no folder.
Result<std::vector<std::string>> MapTextNames(const std::string& folder) {
    if (!IsFolder(folder)) return std::vector<std::string>{};
    Result<std::vector<FolderEntry>> listing = ListFolder(folder, IsJsonName);
    if (!listing) return listing.error();
    std::vector<std::string> names;
    for (const FolderEntry& entry : *listing) {
        if (entry.regularFile && !entry.hidden) names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

const std::string kNothingWritten = "; nothing was written";

// The file name of the first roster text that JSON cannot hold (it takes only valid UTF-8).
std::string NameNotUtf8(const std::vector<std::string>& roster) {
    for (const std::string& text : roster) {
        try {
            (void)nlohmann::json(text).dump();
        } catch (const nlohmann::json::exception&) {
            return RosterFileName(text);
        }
    }
    return {};
}

bool CarriesCampaignFormat(const std::string& path) {
    Result<std::string> text = ReadWholeFile(path);
    if (!text) return false;
    try {
        const auto json = nlohmann::json::parse(*text);
        return json.is_object() && json.value("format", std::string()) == kCampaignFormat;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

// Whether a file of the maps folder that the roster does not list is no map file's text, and so is
// left out: one that does not carry the campaign's format, as export leaves it alone. Without a
// roster, a file named as a map's text ("X.btd.json") may still be one with a mistake in it, and is
// read. Such a file goes to notes.
bool LeftOutOfTheText(const std::string& mapsFolder, const std::string& name, bool withoutRoster,
                      std::vector<std::string>& notes) {
    if (withoutRoster && HasExtensionIgnoringCase(name, std::string(kMapFileExtension) + kJsonExtension)) {
        return false;
    }
    if (CarriesCampaignFormat(JoinPath(mapsFolder, name))) return false;
    notes.push_back(std::string(kMapTextsFolderName) + "/" + name +
                    " is left out: it does not carry \"format\": \"" + kCampaignFormat +
                    "\", so it is no map file's text");
    return true;
}

}  // namespace

std::string MapTextLabel(const std::string& mapFileName) {
    return std::string(kMapTextsFolderName) + "/" + mapFileName + kJsonExtension;
}

std::vector<std::string> TextsOfMapsGone(const std::vector<std::string>& present,
                                         const std::set<std::string>& kept) {
    const auto listed = [&](const std::string& name) {
        return std::find(present.begin(), present.end(), name) != present.end();
    };
    std::vector<std::string> gone;
    for (const std::string& name : present) {
        if (kept.count(name) != 0) continue;
        // A file system that tells no letter case apart keeps a text's old spelling when the text is
        // written under a new one, and may not let the two names be told for one file (SameFile):
        // the kept text is then listed only by its old name, and that file is it. Only where both
        // names are listed is the old one another file.
        const bool keptText = std::any_of(kept.begin(), kept.end(), [&](const std::string& keptName) {
            return EqualsIgnoringCase(name, keptName) && !listed(keptName);
        });
        if (!keptText) gone.push_back(name);
    }
    return gone;
}

Result<CampaignText> CampaignOfGame(const StrategicData& data) {
    CampaignText campaign;
    campaign.tables.tables = TablesOf(data);
    campaign.tables.roster = data.Roster.Texts();
    const std::string mapsFolder = FindMapsFolder(data.GameFolder);
    for (const std::string& text : data.Roster.Texts()) {
        const std::string name = RosterFileName(text);
        Result<BtdRecords> records = ReadBtdRecords(JoinPath(mapsFolder, name));
        if (!records) return records.error();
        campaign.maps.push_back(CampaignMapText{name, *records});
    }
    return campaign;
}

Status WriteCampaignText(const CampaignText& campaign, const std::string& folder,
                         CampaignTextWrite& changes) {
    const std::string mapsFolder = JoinPath(folder, kMapTextsFolderName);
    // Every text is made and every file it goes into looked at before the first file is touched, so
    // that what cannot be written leaves the folder of an earlier export as it was.
    const std::string campaignPath = JoinPath(folder, kCampaignFileName);
    std::string campaignText;
    try {
        campaignText = CampaignJson(campaign.tables);
    } catch (const nlohmann::json::exception&) {
        return Error{campaignPath, "the name of the map file " + NameNotUtf8(campaign.tables.roster) +
                                       " is not valid UTF-8, so the roster cannot list it" + kNothingWritten};
    }
    // A name this system takes and Windows does not would make the text name another file there.
    for (const std::string& text : campaign.tables.roster) {
        if (const std::optional<std::string> problem = RosterNameProblem(RosterFileName(text))) {
            return Error{campaignPath, *problem + kNothingWritten};
        }
    }
    if (Status replaceable = CheckReplaceable(campaignPath); !replaceable) {
        return Error{campaignPath, replaceable.error().reason + kNothingWritten};
    }
    std::vector<std::string> mapTexts;
    for (auto map = campaign.maps.begin(); map != campaign.maps.end(); ++map) {
        const auto earlier = std::find_if(campaign.maps.begin(), map, [&](const CampaignMapText& other) {
            return EqualsIgnoringCase(other.fileName, map->fileName);
        });
        if (earlier != map) {
            return Error{campaignPath,
                         SameMapFileProblem(map->fileName, earlier->fileName) + kNothingWritten};
        }
        const std::string path = JoinPath(mapsFolder, map->fileName + kJsonExtension);
        try {
            mapTexts.push_back(MapFileJson(map->records));
        } catch (const nlohmann::json::exception&) {
            return Error{path, std::string("a text of this map file could not be turned into UTF-8") +
                                   kNothingWritten};
        }
        if (Status replaceable = CheckReplaceable(path); !replaceable) {
            return Error{path, replaceable.error().reason + kNothingWritten};
        }
    }

    if (Status made = CreateFolders(mapsFolder); !made) return made.error();
    changes = {};
    std::set<std::string> kept;
    Result<std::vector<std::string>> before = MapTextNames(mapsFolder);
    if (!before) return before.error();
    for (std::size_t i = 0; i < campaign.maps.size(); ++i) {
        const CampaignMapText& map = campaign.maps[i];
        const std::string name = map.fileName + kJsonExtension;
        kept.insert(name);
        // A map file renamed only in letter case: where the file system tells no case apart, the
        // text of the old name is the file this one writes, and would keep the old name (so that the
        // listing below would show it as the text of a map that is gone, and remove it). It goes
        // first, and the text is written under the new name; its content is written whole anyway.
        bool renamed = false;
        for (const std::string& old : *before) {
            const std::string oldPath = JoinPath(mapsFolder, old);
            if (old != name && EqualsIgnoringCase(old, name) &&
                SameFile(oldPath, JoinPath(mapsFolder, name))) {
                if (Status removed = RemoveFile(oldPath); !removed) return removed.error();
                renamed = true;
            }
        }
        Result<bool> written = WriteTextFile(JoinPath(mapsFolder, name), mapTexts[i]);
        if (!written) return written.error();
        if (*written || renamed) changes.written.push_back(MapTextLabel(map.fileName));
    }
    Result<std::vector<std::string>> present = MapTextNames(mapsFolder);
    if (!present) return present.error();
    for (const std::string& name : TextsOfMapsGone(*present, kept)) {
        const std::string path = JoinPath(mapsFolder, name);
        if (CarriesCampaignFormat(path)) {
            if (Status removed = RemoveFile(path); !removed) return removed.error();
            changes.removed.push_back(std::string(kMapTextsFolderName) + "/" + name);
        }
    }
    Result<bool> written = WriteTextFile(campaignPath, campaignText);
    if (!written) return written.error();
    if (*written) changes.written.push_back(kCampaignFileName);
    return {};
}

Result<CampaignTextRead> ReadCampaignText(const std::string& folder) {
    CampaignTextRead read;
    Result<std::string> campaignText = ReadWholeFile(JoinPath(folder, kCampaignFileName));
    if (!campaignText) return campaignText.error();
    std::optional<CampaignTables> tables = ParseCampaignJson(*campaignText, kCampaignFileName, read.problems);
    const std::string mapsFolder = JoinPath(folder, kMapTextsFolderName);
    Result<std::vector<std::string>> present = MapTextNames(mapsFolder);
    if (!present) return present.error();
    if (!tables) {
        // Without the roster the map texts cannot be matched to map files, but their own problems
        // can still be told in the same run.
        for (const std::string& name : *present) {
            if (LeftOutOfTheText(mapsFolder, name, /*withoutRoster=*/true, read.notes)) continue;
            Result<std::string> mapText = ReadWholeFile(JoinPath(mapsFolder, name));
            if (!mapText) return mapText.error();
            (void)ParseMapFileJson(*mapText, std::string(kMapTextsFolderName) + "/" + name, read.problems);
        }
        return read;
    }
    CampaignText campaign;
    campaign.tables = *tables;
    std::set<std::string> listed;
    for (std::size_t i = 0; i < tables->roster.size(); ++i) {
        const std::string& rosterText = tables->roster[i];
        const std::string fileName = RosterFileName(rosterText);
        const std::string textName = fileName + kJsonExtension;
        listed.insert(textName);
        const std::string rosterPath = "$.roster[" + std::to_string(i) + "]";
        if (std::find(present->begin(), present->end(), textName) == present->end()) {
            read.problems.push_back({kCampaignFileName, rosterPath,
                                     "the map file " + fileName + " has no " + MapTextLabel(fileName)});
            continue;
        }
        Result<std::string> mapText = ReadWholeFile(JoinPath(mapsFolder, textName));
        if (!mapText) return mapText.error();
        std::optional<BtdRecords> records = ParseMapFileJson(*mapText, MapTextLabel(fileName), read.problems);
        if (!records) continue;
        if (records->Header.MapIndex != MapIndexFromItem(rosterText)) {
            read.problems.push_back({MapTextLabel(fileName), "$.header.mapIndex",
                                     "the map index " + std::to_string(records->Header.MapIndex) +
                                         " differs from the roster's \"" + rosterText + "\" in " +
                                         kCampaignFileName + "; change both"});
            continue;
        }
        campaign.maps.push_back(CampaignMapText{fileName, *records});
    }
    for (const std::string& name : *present) {
        if (listed.count(name) == 0 &&
            !LeftOutOfTheText(mapsFolder, name, /*withoutRoster=*/false, read.notes)) {
            read.problems.push_back(
                {std::string(kMapTextsFolderName) + "/" + name, "$",
                 std::string("this map file is not in the roster of ") + kCampaignFileName});
        }
    }
    if (read.problems.empty()) read.campaign = std::move(campaign);
    return read;
}

}  // namespace bw
