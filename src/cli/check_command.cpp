#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "check/consistency_check.h"
#include "cli/cli_load.h"
#include "cli/commands.h"

namespace bw::cli {

namespace {

struct CheckOptions {
    std::string file;
    std::optional<std::string> gameFolder;
};

// The check's text is CR LF before each message; print one message a line.
int PrintMessages(const std::string& text) {
    if (text.empty()) return kExitPass;
    std::size_t start = 2;  // past the leading CR LF
    while (start <= text.size()) {
        const std::size_t end = text.find("\r\n", start);
        std::cout << text.substr(start, end == std::string::npos ? std::string::npos : end - start) << '\n';
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return kExitFindings;
}

}  // namespace

void AddCheckCommand(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<CheckOptions>();
    CLI::App* sub = app.add_subcommand(
        "check", "Read FILE and its map files and run the consistency check that every save runs. Prints each "
                 "problem on its own line; exit 0 when there is none, 1 when there are, 2 when a file cannot be "
                 "read.");
    sub->add_option("FILE", options->file, "CC4.EXE or a patch file (.bwp)")->required();
    sub->add_option("--game-folder", options->gameFolder,
                    "for a patch file: the folder holding CC4.EXE and Maps (default: the install location)");
    sub->callback([options, &exitCode] {
        StrategicData data;
        if (std::optional<int> failed = LoadForCli(options->file, options->gameFolder, data)) {
            exitCode = *failed;
            return;
        }
        exitCode = PrintMessages(CheckStrategicData(data));
    });
}

}  // namespace bw::cli
