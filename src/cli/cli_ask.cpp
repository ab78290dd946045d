// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_ask.h"

#include <istream>
#include <ostream>

namespace bw::cli {

bool UserConfirms(const std::string& question, CliContext& cli) {
    cli.out << question << " [y/N] " << std::flush;
    std::string answer;
    if (!std::getline(cli.in, answer)) return false;
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes";
}

}  // namespace bw::cli
