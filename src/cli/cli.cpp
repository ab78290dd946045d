// SPDX-License-Identifier: GPL-3.0-or-later
// The one file that knows the argument parser: the subcommands' descriptions become its terms here.
#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <optional>
#include <utility>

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

// After a parse error: the first argument that looks like an option and that the parser did not know,
// with the command it was given to ("brindlewick-cli" or "brindlewick-cli diff"). Nothing when there is
// none, and the parser's own complaint stands.
std::optional<std::pair<std::string, std::string>> UnknownOption(const CLI::App& app) {
    const auto firstOption = [](const std::vector<std::string>& arguments) -> std::optional<std::string> {
        for (const std::string& argument : arguments) {
            if (argument.size() > 1 && argument[0] == '-' && argument != "--") return argument;
        }
        return std::nullopt;
    };
    if (std::optional<std::string> option = firstOption(app.remaining())) {
        return std::pair{app.get_name(), *option};
    }
    for (const CLI::App* sub : app.get_subcommands()) {
        if (std::optional<std::string> option = firstOption(sub->remaining())) {
            return std::pair{app.get_name() + " " + sub->get_name(), *option};
        }
    }
    return std::nullopt;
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
        // An unknown option is named: the parser would complain instead of what it then found missing
        // ("B is required" for `diff -m.bwp p.bwp`, "A subcommand is required" for `--bogus`).
        const bool usage = dynamic_cast<const CLI::RequiredError*>(&e) != nullptr ||
                           dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr;
        if (const auto unknown = usage ? UnknownOption(app) : std::nullopt) {
            const auto& [command, option] = *unknown;
            streams.err << "error: " << command << " has no option \"" << EscapeControlCharacters(option)
                        << '"';
            if (command != app.get_name()) {
                streams.err << "; a file name that starts with \"-\" goes after \"--\" (" << command << " -- "
                            << EscapeControlCharacters(option) << ")";
            }
            streams.err << "; see " << command << " --help\n";
            status = kExitUsage;
        } else {
            status = app.exit(e, streams.out, streams.err) == 0 ? kExitPass : kExitUsage;
        }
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
