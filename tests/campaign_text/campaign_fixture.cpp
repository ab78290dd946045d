// SPDX-License-Identifier: GPL-3.0-or-later
#include "campaign_fixture.h"

#include <gtest/gtest.h>

#include "fixtures.h"

namespace bw::test {

// Builds the demo campaign with awkward values in its first map, and reads and edits text files
// for the tests. The map is changed through a reference, so the edits land in the campaign
// returned, and the other maps stay as BuildDemoCampaign made them. ReplaceInFile works through
// ReadText and WriteText on the whole file at once.
Campaign OddCampaign() {
    Campaign campaign = BuildDemoCampaign();
    BtdRecords& ashford = campaign.maps[0].records;
    VictoryLocation& odd = ashford.Locations[5];
    odd.TypeCode = 75;
    StoreFixedText("Pump house", odd.Name);
    odd.Destination = 9;
    VictoryLocation& far = ashford.Locations[6];
    far.TypeCode = kExitLocationType;
    far.Destination = 200;
    StoreFixedText("Road to nowhere", far.Name);
    std::string high;
    for (int b = 0x80; b <= 0x9F; ++b) high += static_cast<char>(b);
    StoreFixedText(high.substr(0, 20), ashford.Locations[7].Name);  // full field, no NUL
    ashford.Locations[7].TypeCode = 100;
    // The 12 bytes left over, 0x94 to 0x9F, and three more make 15, short of the 20 that fill the
    // field.
    StoreFixedText(high.substr(20) + "\xE9t\xE9", ashford.Locations[8].Name);
    ashford.Locations[8].TypeCode = 200;
    // The length, 4 + 1 + 8 = 13, is given because a plain literal would end at its NUL.
    StoreFixedText(std::string("Ford\0old name", 13), ashford.Locations[9].Name);
    ashford.Locations[9].Reserved1 = {1, 2};
    ashford.Locations[9].Reserved2 = 3;
    ashford.Locations[9].Reserved3 = {4, 255};
    StoreFixedText("Line one\rstill line one\r\nLine two\nand a lone LF\r\n", ashford.Text.AlliedBriefing);
    std::string everyByte;
    // The counter is an int: an unsigned char could never pass 0xFF, and the loop would not end.
    for (int b = 1; b <= 0xFF; ++b) everyByte += static_cast<char>(b);
    StoreFixedText(everyByte, ashford.Text.AxisBriefing);
    StoreFixedText("ASHFORD", ashford.Text.BaseFileName);
    return campaign;
}

std::map<std::string, std::vector<std::uint8_t>> FilesWithoutBackups(const std::string& folder) {
    auto files = SnapshotFolder(folder);
    std::erase_if(files, [](const auto& file) { return file.first.ends_with(".bak"); });
    return files;
}

std::string ReadText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void ReplaceInFile(const std::string& path, const std::string& from, const std::string& to) {
    std::string text = ReadText(path);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " is not in " << path;
    // A failed assertion returns from here alone, with the file unwritten; the calling test runs
    // on.
    ASSERT_EQ(text.find(from, at + 1), std::string::npos) << from << " is in " << path << " more than once";
    text.replace(at, from.size(), to);
    WriteText(path, text);
}

}  // namespace bw::test
