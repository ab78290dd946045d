// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_run.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

#include "campaign_text/campaign_folder.h"
#include "cli/cli.h"
#include "commands/open_tables.h"
#include "fixtures.h"
#include "model/table_blocks.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace bw::test {

namespace {

std::string Slurp(const std::string& path) {
    const auto bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

#ifdef _WIN32
// An argument as the C runtime splits a command line: in double quotes, a quote escaped with a
// backslash, and the backslashes before a quote (the closing one too) doubled.
std::string Quoted(const std::string& arg) {
    std::string q = "\"";
    std::size_t backslashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        q.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        q += c;
    }
    q.append(2 * backslashes, '\\');
    return q + "\"";
}

// cmd.exe /c runs the command; the outer quotes keep the ones inside as they are. The command goes as
// UTF-16 so that names outside the ANSI code page arrive whole.
int RunShell(const std::string& command) {
    const std::string whole = "\"" + command + "\"";
    const std::wstring wide = std::filesystem::path(std::u8string(whole.begin(), whole.end())).wstring();
    return _wsystem(wide.c_str());
}

// A Windows program's text output ends its lines with CR LF; the tests compare lines as on Linux.
// Only CR LF pairs are undone, so a doubled CR (a CR LF written in text mode) still shows.
std::string UnixLines(const std::string& text) {
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        lines += text[i];
    }
    return lines;
}
#else
std::string Quoted(const std::string& arg) {
    std::string q = "'";
    for (const char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

int RunShell(const std::string& command) {
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string UnixLines(const std::string& text) { return text; }
#endif

}  // namespace

CliRun RunCli(const std::vector<std::string>& args, const std::string& input) {
    const std::string scratch = FreshFolder("-run");
    const std::string in = JoinPath(scratch, "in");
    WriteBytes(in, std::vector<std::uint8_t>(input.begin(), input.end()));
    std::string command = Quoted(BW_CLI_PATH);
    for (const std::string& a : args) command += " " + Quoted(a);
    command += " >" + Quoted(JoinPath(scratch, "out")) + " 2>" + Quoted(JoinPath(scratch, "err")) + " <" +
               Quoted(in);
    CliRun run;
    run.status = RunShell(command);
    run.rawOut = Slurp(JoinPath(scratch, "out"));
    run.out = UnixLines(run.rawOut);
    run.err = UnixLines(Slurp(JoinPath(scratch, "err")));
    return run;
}

CliRun RunCliInProcess(const std::vector<std::string>& args, const std::string& input, bool inputIsTerminal) {
    std::vector<std::string> commandLine{"brindlewick-cli"};
    commandLine.insert(commandLine.end(), args.begin(), args.end());
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    CliRun run;
    run.status = cli::RunCommandLine(commandLine, {in, out, err, inputIsTerminal});
    run.out = run.rawOut = out.str();
    run.err = err.str();
    return run;
}

void WriteTextOfGame(const std::string& game, const std::string& text) {
    StrategicData data;
    ASSERT_TRUE(OpenGameExe(data, JoinPath(game, kExeName), kExeName).ok());
    Result<CampaignText> campaign = CampaignOfGame(data);
    ASSERT_TRUE(campaign.ok());
    const std::string maps = JoinPath(text, kMapTextsFolderName);
    ASSERT_TRUE(CreateFolders(maps).ok());
    const auto write = [](const std::string& path, const std::string& content) {
        WriteBytes(path, std::vector<std::uint8_t>(content.begin(), content.end()));
    };
    write(JoinPath(text, kCampaignFileName), CampaignJson(campaign->tables));
    for (const CampaignMapText& map : campaign->maps) {
        write(JoinPath(maps, map.fileName + kJsonExtension), MapFileJson(map.records));
    }
}

}  // namespace bw::test
