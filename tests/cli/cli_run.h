// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs brindlewick-cli as a user does: a real process, its output, errors and exit status; or the same
// command line inside the test's own process, with the input and terminal flag the test chooses.

#include <string>
#include <vector>

namespace bw::test {

struct CliRun {
    int status = -1;
    std::string out;     // stdout, lines ending in LF whatever the platform writes
    std::string err;     // stderr, the same
    std::string rawOut;  // stdout byte for byte (CR LF line ends on Windows)
};

// stdin is empty (not a terminal) unless input is given.
CliRun RunCli(const std::vector<std::string>& args, const std::string& input = "");

// args without the program's name, as for RunCli. out and rawOut are the same text (no CR LF).
CliRun RunCliInProcess(const std::vector<std::string>& args, const std::string& input = "",
                       bool inputIsTerminal = false);

// Writes the text the campaign of the game folder gives into the folder text, as export writes it
// but without export's own refusals, so that import can be asked about a text export refuses.
void WriteTextOfGame(const std::string& game, const std::string& text);

}  // namespace bw::test
