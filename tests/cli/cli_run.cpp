#include "cli_run.h"

#include <cstdlib>

#include "fixtures.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace bw::test {

namespace {

std::string Slurp(const std::string& path) {
    const auto bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::string Quoted(const std::string& arg) {
    std::string q = "'";
    for (const char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

CliRun RunCli(const std::vector<std::string>& args, const std::string& input) {
    const std::string scratch = FreshFolder("-run");
    const std::string in = JoinPath(scratch, "in");
    WriteBytes(in, std::vector<std::uint8_t>(input.begin(), input.end()));
    std::string command = Quoted(BW_CLI_PATH);
    for (const std::string& a : args) command += " " + Quoted(a);
    command += " >" + Quoted(JoinPath(scratch, "out")) + " 2>" + Quoted(JoinPath(scratch, "err")) + " <" + Quoted(in);
    const int raw = std::system(command.c_str());
    CliRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Slurp(JoinPath(scratch, "out"));
    run.err = Slurp(JoinPath(scratch, "err"));
    return run;
}

}  // namespace bw::test
