// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loading the FILE argument of the check and dump subcommands, as File > Open would.

#include <iosfwd>
#include <optional>
#include <string>

#include "cli/cli.h"
#include "mapfiles/roster_scan.h"
#include "model/strategic_data.h"

namespace bw::cli {

// Reads FILE (an executable named CC4.EXE in any case, or a .bwp with the game folder given or looked
// up) and scans its map folder. Scan problems and errors go to err. Gives the exit status to end with when
// loading failed, or nothing when data is ready.
std::optional<int> LoadForCli(const std::string& file, const std::optional<std::string>& gameFolder,
                              StrategicData& data, std::ostream& err);

}  // namespace bw::cli
