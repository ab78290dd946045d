// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpora of the fuzz harnesses, all taken from the demo campaign.
// Usage: make_seeds CORPUS_DIR

#include <filesystem>
#include <fstream>
#include <vector>

#include "campaign_text/campaign_json.h"
#include "commands/unsaved_changes.h"
#include "mapfiles/demo_campaign.h"
#include "model/table_blocks.h"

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
    return 0;
}
