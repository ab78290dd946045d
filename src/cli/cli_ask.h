// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one question the writing subcommands ask before they change a file.

#include <string>

#include "cli/commands.h"

namespace bw::cli {

// Prints question followed by " [y/N] " on the error stream (after flushing the output) and reads one
// line from the input: true only for y, Y, yes or Yes. An empty line, any other answer or the end of
// the input is a no.
bool UserConfirms(const std::string& question, CliContext& cli);

}  // namespace bw::cli
