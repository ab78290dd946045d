// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpora of the fuzz harnesses: the demo campaign's files, a settings file and a
// Wine prefix's registry, all made here.
// Usage: make_seeds CORPUS_DIR

#include <filesystem>
#include <fstream>
#include <vector>

#include "campaign_text/campaign_json.h"
#include "commands/unsaved_changes.h"
#include "mapfiles/demo_campaign.h"
#include "model/table_blocks.h"
#include "platform/ini_settings.h"
#include "platform/install_location.h"

namespace {

void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A seed of the campaign text harness: the byte that chooses the kind of file, then its text.
std::vector<std::uint8_t> TextSeed(std::uint8_t kind, const std::string& text) {
    std::vector<std::uint8_t> seed{kind};
    seed.insert(seed.end(), text.begin(), text.end());
    return seed;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A key's path as system.reg writes it, its backslashes doubled and the last one left off.
std::string RegistryKey(std::string path) {
    if (!path.empty() && path.back() == '\\') path.pop_back();
    std::string doubled;
    for (const char c : path) doubled += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return doubled;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 64;
    using namespace bw;
    const std::filesystem::path root = argv[1];
    const Campaign demo = BuildDemoCampaign();
    const TablesImage tables = EncodeTables(demo.tables);
    const std::vector<std::uint8_t> patch(tables.begin(), tables.end());
    Write(root / "patch_file" / "demo.bwp", patch);
    Write(root / "exe_tables" / "demo-tables", patch);
    std::vector<std::uint8_t> scan{static_cast<std::uint8_t>(demo.maps.size())};
    for (const CampaignMap& map : demo.maps) {
        const BtdImage records = EncodeBtdRecords(map.records);
        Write(root / "btd_records" / map.fileName, std::vector<std::uint8_t>(records.begin(), records.end()));
        // The editor's input: a map file, then a script of edits and a name to save under.
        std::vector<std::uint8_t> editing(records.begin(), records.end());
        editing.resize(8600);
        for (const int b : {0, 1,        0,        3, 4, 1,        5,        7,        1, 2,
                            2, int{'1'}, int{'2'}, 6, 4, int{'M'}, int{'a'}, int{'p'}, 0, 0}) {
            editing.push_back(static_cast<std::uint8_t>(b));
        }
        Write(root / "btd_editor" / map.fileName, editing);
        scan.push_back(82);  // 328 bytes: the header and locations, and a little more
        scan.insert(scan.end(), records.begin(), records.begin() + 328);
    }
    scan.insert(scan.end(), patch.begin(), patch.end());
    Write(root / "scan_check" / "demo", scan);
    Write(root / "campaign_text" / "campaign.json",
          TextSeed(0, CampaignJson(CampaignTables{demo.tables, {}})));
    for (const CampaignMap& map : demo.maps) {
        Write(root / "campaign_text" / (map.fileName + ".json"), TextSeed(1, MapFileJson(map.records)));
    }
    std::filesystem::create_directories(root / "unsaved_changes");
    const UnsavedChanges kept{"/games/Close Combat 4/CC4.EXE", "CC4.EXE", demo.tables};
    if (!WriteUnsavedChanges((root / "unsaved_changes" / "demo").string(), kept).ok()) return 1;
    // The file as it is now written: the changes with the file's tables they were made on.
    ExeTables before = demo.tables;
    before.Hotspots[1].X += 10;
    const UnsavedChanges made{kept.openedPath, kept.openedTitle, demo.tables, before};
    if (!WriteUnsavedChanges((root / "unsaved_changes" / "demo-2").string(), made).ok()) return 1;

    // The settings file: two recent files (a byte of count, then each as a byte of length and its
    // bytes), then a text with the install location and the recent files' section.
    const IniEntries recent{{"File1", kept.openedPath}, {"File2", "/games/mod.bwp"}};
    std::vector<std::uint8_t> ini{static_cast<std::uint8_t>(recent.size())};
    for (const auto& [key, value] : recent) {
        ini.push_back(static_cast<std::uint8_t>(value.size()));
        ini.insert(ini.end(), value.begin(), value.end());
    }
    const std::string settings =
        IniTextWithSection("[General]\nInstalledTo=/games/Close Combat 4\n\n", "RecentFiles", recent);
    ini.insert(ini.end(), settings.begin(), settings.end());
    Write(root / "ini" / "settings", ini);

    // A prefix's system.reg with the install key as a 32-bit installer leaves it on a 64-bit system.
    Write(root / "wine_registry" / "system.reg",
          Bytes(std::string(
                    "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n[") +
                RegistryKey(kInstallKeyPath32On64) + "] 1700000000\n#time=1da0000000000000\n\"" +
                kInstallValueName + "\"=\"C:\\\\Games\\\\Close Combat 4\\\\\"\n\n"));
    return 0;
}
