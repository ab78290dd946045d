// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the subcommands of brindlewick-cli share: the context of a run, the description each gives of
// itself, and their registrations. A subcommand describes its arguments here; only cli.cpp knows the
// argument parser, so that its large header is compiled once.

#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cli/cli.h"

namespace bw::cli {

// A run's streams and terminal flag, and the exit status its subcommand sets. A subcommand writes only
// to out and err and reads only from in, never the process's own streams.
struct CliContext {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool inputIsTerminal = false;
    int exitCode = kExitPass;
};

// One subcommand: its name, its help, the arguments it takes with where each is stored, and what runs
// when the command line chose it and every argument was parsed.
class Subcommand {
  public:
    using Target = std::variant<std::string*, std::optional<std::string>*, bool*>;
    struct Argument {
        std::string name;  // "FILE" for a positional argument, "--name" for an option or flag
        Target value;
        std::string help;
        bool required = false;
    };

    Subcommand(std::string name, std::string help) : name_(std::move(name)), help_(std::move(help)) {}

    Subcommand* Option(std::string name, std::string& value, std::string help);
    Subcommand* Option(std::string name, std::optional<std::string>& value, std::string help);
    Subcommand* Flag(std::string name, bool& value, std::string help);
    Subcommand* Required();  // the argument added last must be given
    void Callback(std::function<void()> run) { run_ = std::move(run); }

    const std::string& Name() const { return name_; }
    const std::string& Help() const { return help_; }
    const std::vector<Argument>& Arguments() const { return arguments_; }
    const std::function<void()>& Run() const { return run_; }

  private:
    std::string name_;
    std::string help_;
    std::vector<Argument> arguments_;
    std::function<void()> run_;
};

// The subcommands, in the order the help lists them.
class CommandSet {
  public:
    Subcommand* Add(std::string name, std::string help) {
        return &subcommands_.emplace_back(std::move(name), std::move(help));
    }
    const std::deque<Subcommand>& Subcommands() const { return subcommands_; }

  private:
    std::deque<Subcommand> subcommands_;  // stable addresses
};

// Each adds its subcommand to the set; the subcommand's callback sets cli.exitCode.
#define BW_CLI_COMMAND(Name) void Add##Name##Command(CommandSet& commands, CliContext& cli);
#include "cli/command_list.h"
#undef BW_CLI_COMMAND

}  // namespace bw::cli
