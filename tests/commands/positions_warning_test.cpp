// SPDX-License-Identifier: GPL-3.0-or-later
// The warning after a scan whose map file indices are not 0, 1, 2, ... in list order names the files
// that share an index, the indices no file has, those no map can have, and where positions start to
// differ from indices.

#include <gtest/gtest.h>

#include "commands/file_commands.h"

namespace bw {
namespace {

struct WarningCase {
    const char* what;
    std::vector<std::string> roster;
    std::string expected;  // after the warning's first line
    friend void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.what; }
};

constexpr const char* kFirstLine =
    "Warning: The map files' indices do not run 0, 1, 2, ... without gaps or repeats.";
constexpr const char* kTakes =
    "\r\nThe list takes each map's place in the tables from its position in the list, not from its index";

class PositionsWarning : public ::testing::TestWithParam<WarningCase> {};

TEST_P(PositionsWarning, NamesTheFilesAndWherePositionsDiffer) {
    MapRoster roster;
    for (const std::string& text : GetParam().roster) roster.Insert(text);
    EXPECT_EQ(PositionsDisagreeWarning(roster), kFirstLine + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rosters, PositionsWarning,
    ::testing::Values(
        WarningCase{
            "TwoFilesShareAnIndex",
            {"000 Ashford.btd", "001 Bellmoor.btd", "001 Newmap.btd", "002 Carrow.btd"},
            "\r\n001 Bellmoor.btd and 001 Newmap.btd share the index 001." + std::string(kTakes) +
                ", so from 001 Newmap.btd on, positions now differ from indices and those maps show and "
                "change the tables of another map."},
        WarningCase{
            "AGap",
            {"000 Ashford.btd", "001 Bellmoor.btd", "003 Dunmere.btd"},
            "\r\nNo map file has the index 002." + std::string(kTakes) +
                ", so from 003 Dunmere.btd on, positions now differ from indices and those maps show and "
                "change the tables of another map."},
        WarningCase{
            "ThreeShareAndTwoGaps",
            {"000 A.btd", "000 B.btd", "000 C.btd", "003 D.btd"},
            "\r\n000 A.btd, 000 B.btd and 000 C.btd share the index 000.\r\nNo map file has the index "
            "001.\r\nNo map file has the index 002." +
                std::string(kTakes) +
                ", so from 000 B.btd on, positions now differ from indices and those maps show and change "
                "the tables of another map."},
        // No gap is named above the last map (042): 003 to 254 are not 252 missing maps.
        WarningCase{
            "AnIndexBeyondTheLastMap",
            {"000 A.btd", "002 C.btd", "255 Stray.btd", "255 Stray2.btd"},
            "\r\n255 Stray.btd and 255 Stray2.btd share the index 255.\r\nNo map file has the index 001."
            "\r\nNo map can have the index 255: the last map's index is 042." +
                std::string(kTakes) +
                ", so from 002 C.btd on, positions now differ from indices and those maps show and change "
                "the tables of another map."}),
    [](const auto& test) { return std::string(test.param.what); });

}  // namespace
}  // namespace bw
