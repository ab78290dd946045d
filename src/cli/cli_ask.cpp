// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_ask.h"

#include <istream>
#include <ostream>

namespace bw::cli {

bool UserConfirms(const std::string& question, CliContext& cli) {
    // On stderr, where a person at the terminal sees it when the output goes to a file or a pipe; what
    // the output said before it comes first.
    cli.out << std::flush;
    cli.err << question << " [y/N] " << std::flush;
    std::string answer;
    if (!std::getline(cli.in, answer)) return false;
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes";
}

}  // namespace bw::cli
