// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The roster scan: learns which map files the game folder's Maps folder holds, builds the roster
// and the exit links from them. The window's half (filling its lists) lives with the window.

#include <string>
#include <string_view>
#include <vector>

#include "model/strategic_data.h"

namespace bw {

inline constexpr const char* kMapsFolderName = "Maps";
inline constexpr const char* kMapFileExtension = ".btd";

// The map indices that keep roster positions from being the maps' indices.
struct IndexProblems {
    std::vector<int> shared;   // carried by two or more files
    std::vector<int> missing;  // carried by no file, though a file carries a higher index a map can have
    std::vector<int> beyond;   // carried by a file, but above the last map's index, which no map can have

    friend bool operator==(const IndexProblems&, const IndexProblems&) = default;
};

struct ScanReport {
    // What the user should know about the folder: unreadable or short files, files left out beyond
    // the 43rd, indices without an exit-link row. One line each; empty when all is well.
    std::vector<std::string> problems;
    // Some roster position does not hold the map of the same index (a gap or a repeated index), so
    // the window, which treats positions as indices, shows one map's data under another's name.
    bool positionsDisagree = false;
    // Those of the problems that keep map files from the check (no Maps folder, a folder that cannot be
    // listed, a map file that cannot be read): the check cannot pass for want of them, so no save may
    // go ahead while there is one.
    std::vector<std::string> unreadable;
    // Which indices make the positions disagree: a scan that finds others has a new problem to tell,
    // even while the positions disagree as before.
    IndexProblems indices{};

    friend bool operator==(const ScanReport&, const ScanReport&) = default;
};

// The order the scan ranks map file names in, the first kMapCount of them being the ones it uses:
// case-blind, with the exact bytes breaking ties so that the order is total.
bool ListingOrder(std::string_view a, std::string_view b);

// The Maps folder of a game folder, found without regard to letter case ("" when there is none).
std::string FindMapsFolder(const std::string& gameFolder);

// Rebuilds data.Roster and data.ExitLinks from the map files of data.GameFolder. Every exit-link
// row starts as -1, so a map slot without a map file has no exits. The first 43 names in case-blind
// order are kept, whatever order the folder lists them in, so the result is the same on every
// machine; a warning names the next few left out and counts the rest. A kept file that cannot be
// read is not listed and still takes its place among the 43, as in the game. Touches nothing else
// of the model.
ScanReport RefreshMapList(StrategicData& data);

// The scan's problem of a map file whose map index is beyond the last map's, so that no exit-link row
// takes its exits.
std::string BeyondTheLastMapProblem(const std::string& name, int mapIndex);

// The indices of the roster's texts that are shared, missing or beyond the last map, each in
// ascending order.
IndexProblems IndexProblemsOf(const MapRoster& roster);

// Whether roster position p holds a map whose index is p, for every position.
bool RosterPositionsMatchIndices(const MapRoster& roster);

}  // namespace bw
