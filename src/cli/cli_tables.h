// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the four tables alone from an executable or a patch file, for diff and apply.

#include <iosfwd>
#include <optional>
#include <string>

#include "model/strategic_data.h"

namespace bw::cli {

// Whether a file given to diff or apply is taken as an executable: CC4.EXE, or any copy of it whose
// name ends in .EXE (CC4-stock.exe), in any letter case.
bool NamesAnExecutable(const std::string& path);

// Reads the tables of path (an executable, or a .bwp patch file). Gives the exit status to end with
// when that failed (the reason on err), or nothing when tables holds them.
std::optional<int> ReadTablesForCli(const std::string& path, ExeTables& tables, std::ostream& err);

}  // namespace bw::cli
