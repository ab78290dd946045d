// SPDX-License-Identifier: GPL-3.0-or-later
// The one file that knows the argument parser: the subcommands' descriptions become its terms here.
#include "cli/cli.h"

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "platform/text.h"

namespace bw::cli {

Subcommand* Subcommand::Option(std::string name, std::string& value, std::string help) {
    arguments_.push_back(Argument{std::move(name), &value, std::move(help)});
    return this;
}

Subcommand* Subcommand::Option(std::string name, std::optional<std::string>& value, std::string help) {
    arguments_.push_back(Argument{std::move(name), &value, std::move(help)});
    return this;
}

Subcommand* Subcommand::Flag(std::string name, bool& value, std::string help) {
    arguments_.push_back(Argument{std::move(name), &value, std::move(help)});
    return this;
}

Subcommand* Subcommand::Required() {
    if (!arguments_.empty()) arguments_.back().required = true;
    return this;
}

namespace {

void AddToParser(CLI::App& app, const Subcommand& command) {
    CLI::App* sub = app.add_subcommand(command.Name(), command.Help());
    for (const Subcommand::Argument& argument : command.Arguments()) {
        CLI::Option* option = std::visit(
            [&](auto* value) -> CLI::Option* {
                if constexpr (std::is_same_v<decltype(value), bool*>) {
                    return sub->add_flag(argument.name, *value, argument.help);
                } else {
                    return sub->add_option(argument.name, *value, argument.help);
                }
            },
            argument.value);
        if (argument.required) option->required();
    }
    sub->callback(command.Run());
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, const CliStreams& streams) {
    CliContext cli{streams.in, streams.out, streams.err, streams.inputIsTerminal};
    CommandSet commands;
#define BW_CLI_COMMAND(Name) Add##Name##Command(commands, cli);
#include "cli/command_list.h"
#undef BW_CLI_COMMAND

    CLI::App app("Brindlewick: check, inspect and edit a Close Combat 4 campaign's strategic layer.",
                 "brindlewick-cli");
    app.set_version_flag("--version", std::string("brindlewick-cli ") + BW_VERSION);
    app.require_subcommand(1);
    // A command line that names its subcommand first needs the parser for that one alone; the others
    // are built only for the overall help and for the errors that list them.
    const Subcommand* chosen = nullptr;
    for (const Subcommand& command : commands.Subcommands()) {
        if (args.size() > 1 && args[1] == command.Name()) chosen = &command;
    }
    // A first word that is no option and no subcommand is named, instead of the parser's complaint that
    // a subcommand is missing.
    if (chosen == nullptr && args.size() > 1 && !args[1].empty() && args[1][0] != '-') {
        streams.err << "error: brindlewick-cli has no subcommand \"" << EscapeControlCharacters(args[1])
                    << "\"; see brindlewick-cli --help\n";
        return kExitUsage;
    }
    if (chosen != nullptr) {
        AddToParser(app, *chosen);
    } else {
        for (const Subcommand& command : commands.Subcommands()) AddToParser(app, command);
    }

    std::vector<const char*> pointers;
    pointers.reserve(args.size());
    for (const std::string& arg : args) pointers.push_back(arg.c_str());
    int status = kExitPass;
    try {
        app.parse(static_cast<int>(pointers.size()), pointers.data());
        status = cli.exitCode;
    } catch (const CLI::ParseError& e) {
        status = app.exit(e, streams.out, streams.err) == 0 ? kExitPass : kExitUsage;
    }
    // Output that did not reach its file or pipe (a full disk, a closed pipe) is a failure, whatever
    // the command found.
    streams.out.flush();
    if (!streams.out) {
        streams.err << "error: the output could not be written\n";
        streams.err.flush();
        return kExitReadFailure;
    }
    return status;
}

}  // namespace bw::cli
