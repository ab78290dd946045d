// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the link and unlink subcommands share: naming a map on the command line, and writing a link's
// edit as File > Save would, the map files and the tables together or not at all.

#include <functional>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "model/strategic_data.h"
#include "platform/result.h"
#include "ui/link/link_edit.h"

namespace bw::cli {

// The map list position a command-line argument names: a map index ("5", "005") or a map file's name
// ("Fenwick.btd", also without the extension). A name in the file's own letter case names that file
// even where another's differs from it only in case; otherwise the letter case does not count. Refused,
// with the message as the error's text, when no map matches, and when several match and none of them
// exactly (naming them).
Result<int> MapNamed(const MapRoster& roster, const std::string& argument);

// The number a command-line argument of one to three digits gives when it is within 0..last, or nothing
// (a sign, a space or any other character, or a number past last).
std::optional<int> NumberIn(const std::string& text, int last);

struct LinkRunOptions {
    std::string file;  // the CC4.EXE or patch file whose tables change
    std::optional<std::string> gameFolder;
    bool noCheck = false;
    bool yes = false;
};

// Loads the file's tables and map files, then plans with plan(data) and, after the check of the result
// and the question (or --yes), writes the map files and the tables: the executable in place, a patch
// file whole. Gives the exit status: 0 written, 1 refused, 2 a file could not be read or written, 64
// wrong usage.
using LinkPlanner = std::function<Result<LinkEdit>(const StrategicData& data, int a, int b)>;
int RunLinkEdit(const LinkRunOptions& options, const std::string& a, const std::string& b,
                const LinkPlanner& plan, CliContext& cli);

}  // namespace bw::cli
