#pragma once
// Runs brindlewick-cli as a user does: a real process, its output, errors and exit status.

#include <string>
#include <vector>

namespace bw::test {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// stdin is empty (not a terminal) unless input is given.
CliRun RunCli(const std::vector<std::string>& args, const std::string& input = "");

}  // namespace bw::test
