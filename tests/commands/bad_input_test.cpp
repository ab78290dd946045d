// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of bad input a campaign folder can hold, opened as a user opens it, with the outcome
// the program defines for it: a clear message and nothing lost, or the file opened with a warning,
// or the problem left to the check before a save.

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "check/consistency_check.h"
#include "file_commands_fixture.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace bw::test {
namespace {

// Each row of the tables below builds the demo campaign, may change it in memory, writes it to
// disk, may damage what was written, and then opens one file of it through scripted dialogs. The
// one test body compares the result with the row in a fixed order: whether Open gave a report, the
// text of the first box and, after a successful open, the number of maps and the text of the
// consistency check. A refused open is compared with a copy of the model taken beforehand instead.
// The second table holds FIFOs and links, needs POSIX calls, and runs through the same body.
struct Folder {
    std::string game;
    std::string maps;
};

// Both tables fill the members by position, so a new member belongs at the end or every row
// shifts. A null function skips its step. When opens is false the test returns before it reads
// rosterCount and inCheck.
struct BadInput {
    const char* name;
    std::function<void(Campaign&)> change;      // before the campaign is written
    std::function<void(const Folder&)> damage;  // after it is written
    const char* chosen;                         // the file chosen in the Open dialog
    bool opens;                                 // false: an error box and the model unchanged
    const char* inMessage;                      // in the one box shown ("" when none is)
    int rosterCount;                            // after a successful Open
    const char* inCheck;                        // in the check's text ("" when it passes)
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

// Shrinking cuts the file's end off and growing adds zero bytes. The call throws if the file is
// missing, so it must run after the campaign is written.
void Resize(const std::string& path, std::uintmax_t size) { std::filesystem::resize_file(path, size); }
std::string MapPath(const Folder& f, const std::string& name) { return JoinPath(f.maps, name); }

class BadInputs : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, HaveTheirDefinedOutcome) {
    const BadInput& c = GetParam();
    Campaign campaign = BuildDemoCampaign();
    // Calling an empty std::function throws, and most rows leave one of the two steps null.
    if (c.change) c.change(campaign);
    Folder folder;
    folder.game = WriteCampaignFixture(campaign);
    folder.maps = JoinPath(folder.game, "Maps");
    // The patch file gets the changed tables too, and it must exist before the damage step, which
    // resizes it in some rows.
    WritePatchBytes(JoinPath(folder.game, "Campaign.bwp"), campaign.tables);
    if (c.damage) c.damage(folder);

    StrategicData data;
    data.StrMap[0].Left = 4242;  // what an earlier Open left, to see that a failed Open keeps it
    const StrategicData before = data;
    FakeDialogs dialogs;
    FakeInstallLocation install;
    install.folder = folder.game;
    FileCommands commands(data, dialogs, install);
    dialogs.WillChoose(ChosenFile{JoinPath(folder.game, c.chosen), c.chosen});
    const std::optional<ScanReport> report = commands.Open();
    // The warnings go through the same dialogs, so the message checks below see them together with
    // Open's own errors.
    if (report) commands.ShowScanWarnings(*report);

    EXPECT_EQ(report.has_value(), c.opens);
    const std::vector<std::string> messages = dialogs.Messages();
    if (std::string(c.inMessage).empty()) {
        // The streamed part is evaluated only when the expectation fails, that is when there is a
        // message, so front() is not called on an empty vector.
        EXPECT_TRUE(messages.empty()) << messages.front();
    } else {
        // A fatal assertion, because front() on the next line needs an element.
        ASSERT_FALSE(messages.empty());
        EXPECT_NE(messages.front().find(c.inMessage), std::string::npos) << messages.front();
    }
    if (!c.opens) {
        ExpectSameModel(data, before);
        return;
    }
    EXPECT_EQ(data.Roster.Count(), c.rosterCount);
    const std::string check = CheckStrategicData(data);
    if (std::string(c.inCheck).empty()) {
        EXPECT_EQ(check, "");
    } else {
        EXPECT_NE(check.find(c.inCheck), std::string::npos) << check;
    }
}

// The demo campaign has 12 maps, so 12 in a row means that no map was lost and 10 that two were.
// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Campaigns, BadInputs,
    ::testing::Values(
        BadInput{"EmptyExecutable", nullptr, [](const Folder& f) { Resize(JoinPath(f.game, kExeName), 0); },
                 kExeName, false, "Error: ", 0, ""},
        BadInput{"ExecutableEndingInsideTheTables", nullptr,
                 [](const Folder& f) { Resize(JoinPath(f.game, kExeName), kMinimumExeSize - 1); }, kExeName,
                 false, "too short", 0, ""},
        BadInput{"HugeExecutableIsReadOnlyWhereTheTablesAre", nullptr,
                 [](const Folder& f) { Resize(JoinPath(f.game, kExeName), 1ull << 32); }, kExeName, true, "",
                 12, ""},
        BadInput{"AFolderNamedLikeTheExecutable", nullptr,
                 [](const Folder& f) {
                     // A directory cannot be created where a file of that name stands, so the file
                     // goes first.
                     std::filesystem::remove(JoinPath(f.game, kExeName));
                     std::filesystem::create_directory(JoinPath(f.game, kExeName));
                 },
                 kExeName, false, "Error: ", 0, ""},
        BadInput{"EmptyPatchFile", nullptr,
                 [](const Folder& f) { Resize(JoinPath(f.game, "Campaign.bwp"), 0); }, "Campaign.bwp", false,
                 "Error: ", 0, ""},
        BadInput{"PatchFileLongerThanItsTables", nullptr,
                 [](const Folder& f) { Resize(JoinPath(f.game, "Campaign.bwp"), 50000); }, "Campaign.bwp",
                 true, "", 12, ""},
        BadInput{"AFileOfNeitherKind", nullptr,
                 [](const Folder& f) { WriteBytes(JoinPath(f.game, "notes.txt"), {1}); }, "notes.txt", false,
                 "doesn't appear to be CC4.EXE or a valid patch file", 0, ""},
        BadInput{"NoMapsFolder", nullptr, [](const Folder& f) { std::filesystem::remove_all(f.maps); },
                 kExeName, true, "No Maps folder", 0, ""},  // no map file: no exits, so no link to check
        BadInput{"FortyFiveMapFiles",
                 [](Campaign& c) {
                     // 12 maps and 33 more make 45, two over the limit, and the roster is expected
                     // to stop at 43.
                     for (int i = 0; i < 33; ++i) {
                         CampaignMap extra = c.maps[11];
                         // The copies are alike except for the name; Zz0.btd to Zz32.btd keep them
                         // from overwriting one another.
                         extra.fileName = "Zz" + std::to_string(i) + ".btd";
                         c.maps.push_back(extra);
                     }
                 },
                 nullptr, kExeName, true, "Only the first 43 map files", 43, ""},
        BadInput{"FoldersAndHiddenFilesNamedLikeMapFiles", nullptr,
                 [](const Folder& f) {
                     std::filesystem::create_directory(MapPath(f, "Dir.btd"));
                     // The content is a valid map, so only its being hidden can keep it out; if it
                     // were read the count would be 13.
                     WriteBytes(MapPath(f, "Hidden.btd"), MapFileImage(BuildDemoCampaign().maps[3]));
                     HideFile(MapPath(f, "Hidden.btd"));
                 },
                 kExeName, true, "", 12, ""},
        BadInput{"EmptyAndShortMapFiles", nullptr,
                 [](const Folder& f) {
                     // Both maps drop out, 12 - 2 = 10. Harrow.btd still has its exit to one of
                     // them, so the check reports that link with no name after "to map".
                     Resize(MapPath(f, "Larkhill.btd"), 0);
                     Resize(MapPath(f, "Kestrel.btd"), 324);
                 },
                 kExeName, true, "Kestrel.btd", 10,
                 "No reciprocating BTD link defined for connection from map 007 Harrow.btd to map \r\n"},
        BadInput{"ARepeatedMapIndex", [](Campaign& c) { c.maps[11].records.Header.MapIndex = 10; }, nullptr,
                 kExeName, true, "indices do not run", 12, "No reciprocating"},
        BadInput{"AMapIndexBeyondTheLastMap", [](Campaign& c) { c.maps[11].records.Header.MapIndex = 200; },
                 nullptr, kExeName, true, "200", 12,
                 "No reciprocating BTD link defined for connection from map 007 Harrow.btd to map 200 "
                 "Larkhill.btd"},
        BadInput{"ExitsToMapsThatCannotExist",
                 [](Campaign& c) {
                     // 43 maps at most means indices 0 to 42, so 43 is the first destination that
                     // cannot exist. Opening gives no message; the check reports it.
                     c.maps[4].records.Locations[0].Destination = 43;
                     c.maps[5].records.Locations[1].Destination = 255;
                 },
                 nullptr, kExeName, true, "", 12,
                 "Invalid destination map 43 for BTD link from 004 Elderby.btd via VL0"},
        BadInput{"TypeCodesOutsideTheTable",
                 [](Campaign& c) { c.maps[0].records.Locations[5].TypeCode = 75; }, nullptr, kExeName, true,
                 "", 12, ""},
        BadInput{"ConnectionCellsOutsideTheArrows",
                 [](Campaign& c) {
                     c.tables.Connections(0, 1) = 500;
                     c.tables.Connections(1, 0) = -7;
                 },
                 nullptr, kExeName, true, "", 12, ""},
        BadInput{"NamesWithoutNulAndBytesBeyondAscii",
                 [](Campaign& c) {
                     // A hex escape runs on through every hex digit, so it ends here only because
                     // g and l are none. A letter from a to f straight after it would become part
                     // of the escape.
                     StoreFixedText("\xC9glise Saint-\xC9loi du", c.maps[2].records.Locations[0].Name);
                     StoreFixedText("Caf\xE9 \x80\x81\x9D", c.maps[2].records.Text.AlliedBriefing);
                 },
                 nullptr, kExeName, true, "", 12, ""}),
    [](const ::testing::TestParamInfo<BadInput>& param) { return std::string(param.param.name); });

#ifndef _WIN32
// Files that are not regular files, and links, where the campaign's files belong: no open waits on
// them, and none is read as a campaign file.
void MakeFifo(const std::string& path) {
    // mkfifo fails on a path that exists, so the regular file is removed first.
    std::filesystem::remove(path);
    // A failure here leaves only this helper; the test body that called it goes on.
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
}

// A relative target is resolved from the folder that holds the link, not from the current folder.
void LinkTo(const std::string& target, const std::string& path) {
    std::filesystem::remove(path);
    std::filesystem::create_symlink(target, path);
}

// A preprocessor conditional inside a macro's arguments is undefined behaviour, so these rows have
// their own array and suite within one #ifndef.
const BadInput kOddFiles[] = {
    {"AFifoNamedLikeTheExecutable", nullptr, [](const Folder& f) { MakeFifo(JoinPath(f.game, kExeName)); },
     kExeName, false, "is not a regular file but a FIFO", 0, ""},
    {"AFifoNamedLikeThePatchFile", nullptr,
     [](const Folder& f) { MakeFifo(JoinPath(f.game, "Campaign.bwp")); }, "Campaign.bwp", false,
     "is not a regular file but a FIFO", 0, ""},
    {"TheExecutableALinkToADevice", nullptr,
     [](const Folder& f) { LinkTo("/dev/zero", JoinPath(f.game, kExeName)); }, kExeName, false,
     "is not a regular file but a device", 0, ""},
    {"TheExecutableALinkToTheRealOne", nullptr,
     [](const Folder& f) {
         // The executable moves aside and the link takes its name. All 12 maps and no message are
         // expected, so a link to a regular file is followed.
         std::filesystem::rename(JoinPath(f.game, kExeName), JoinPath(f.game, "real.exe"));
         LinkTo("real.exe", JoinPath(f.game, kExeName));
     },
     kExeName, true, "", 12, ""},
    {"MapFilesThatAreAFifoAndALinkToADevice", nullptr,
     [](const Folder& f) {
         // The same two maps are lost as with the empty and short files, but here no warning is
         // expected.
         MakeFifo(MapPath(f, "Larkhill.btd"));
         LinkTo("/dev/zero", MapPath(f, "Kestrel.btd"));
     },
     kExeName, true, "", 10,
     "No reciprocating BTD link defined for connection from map 007 Harrow.btd to map "},
};

INSTANTIATE_TEST_SUITE_P(OddFiles, BadInputs, ::testing::ValuesIn(kOddFiles),
                         [](const ::testing::TestParamInfo<BadInput>& param) {
                             return std::string(param.param.name);
                         });
#endif

}  // namespace
}  // namespace bw::test
