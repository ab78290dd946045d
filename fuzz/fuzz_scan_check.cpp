// SPDX-License-Identifier: GPL-3.0-or-later
// The roster scan and the check over a Maps folder made from the input: the first byte gives the
// number of map files, each following chunk one file's name and bytes, the rest the four tables.
// Nothing may crash, and the check's text must be empty or a list of CR LF-led lines.

#include <algorithm>
#include <filesystem>

#include "check/consistency_check.h"
#include "fuzz_input.h"
#include "mapfiles/roster_scan.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bw;
    const std::string game = JoinPath(fuzz::ScratchFolder(), "game");
    std::filesystem::remove_all(game);
    const std::string maps = JoinPath(game, size > 1 && data[1] & 1 ? "MAPS" : "Maps");
    std::filesystem::create_directories(maps);
    std::size_t at = 0;
    const int files = size > 0 ? data[at++] % 50 : 0;
    for (int i = 0; i < files && at + 2 <= size; ++i) {
        const std::size_t length = std::min<std::size_t>(data[at] * 4u, size - at - 1);
        const char first = static_cast<char>('a' + data[at + 1] % 26);
        const std::string name = std::string(1, first) + std::to_string(i) + (i % 3 ? ".btd" : ".BTD");
        fuzz::WriteWholeFile(JoinPath(maps, name), data + at + 1, length);
        at += 1 + length;
    }
    TablesImage image{};
    std::copy_n(data + at, std::min(size - at, image.size()), image.begin());
    StrategicData model;
    AssignTables(model, DecodeTables(image));
    model.GameFolder = game;
    const ExeTables before = TablesOf(model);
    const ScanReport report = RefreshMapList(model);
    if (model.Roster.Count() > kMapCount || !(TablesOf(model) == before)) __builtin_trap();
    if (report.positionsDisagree == RosterPositionsMatchIndices(model.Roster)) __builtin_trap();
    const std::vector<CheckFinding> findings = CheckFindings(model);
    for (const CheckFinding& f : findings) {
        // Whoever reads a finding may index the tables with what it names.
        const bool arrowRule = f.rule == CheckRule::ArrowOutOfRange || f.rule == CheckRule::ArrowWithoutSize;
        if (arrowRule ? f.arrow < 0 || f.arrow >= kArrowCount : f.map < 0 || f.map >= kMapCount)
            __builtin_trap();
        if (f.rule != CheckRule::InvalidDestination && f.destination >= kMapCount) __builtin_trap();
        if (f.victoryLocation >= kVictoryLocationCount) __builtin_trap();
    }
    const std::string text = CheckText(findings, model.Roster);
    if (!text.empty() && text.rfind("\r\n", 0) != 0) __builtin_trap();
    return 0;
}
