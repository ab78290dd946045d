// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_tables.h"

#include <ostream>

#include "cli/cli_load.h"
#include "commands/open_tables.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"
#include "platform/text.h"

namespace bw::cli {

// Picks the reader for a table file by its name alone: an .EXE ending in any letter case comes
// first, then what KindOfFile takes for a patch file, and other names end in a usage error before
// a reader runs. A read that succeeds gives nullopt.
bool NamesAnExecutable(const std::string& path) {
    const std::string upper = ToUpperAscii(BaseName(path));
    // The size test needs a name before the ending: "A.EXE" passes with 5 characters, a bare
    // ".EXE" with 4 does not.
    return upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".EXE") == 0;
}

std::optional<int> ReadTablesForCli(const std::string& path, ExeTables& tables, std::ostream& err) {
    Status read;
    if (NamesAnExecutable(path)) {
        read = ReadExeTablesFrom(path, tables);
    } else if (KindOfFile(BaseName(path)) == FileKind::PatchFile) {
        read = ReadPatchFileFrom(path, tables);
    } else {
        err << "error: " << EscapeControlCharacters(path)
            << ": the file doesn't appear to be an executable (.exe) or a patch file (.bwp)\n";
        return kExitUsage;
    }
    if (!read) {
        err << "error: " << EscapeControlCharacters(read.error().Text()) << '\n';
        return kExitReadFailure;
    }
    if (!NamesAnExecutable(path)) PrintLongPatchFileNote(path, err);
    return std::nullopt;
}

}  // namespace bw::cli
