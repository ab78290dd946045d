// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The subcommands of brindlewick-cli, each in a file of its own.

#include <CLI/CLI.hpp>

namespace bw::cli {

// Each adds its subcommand to app; the callback sets exitCode.
void AddCheckCommand(CLI::App& app, int& exitCode);
void AddDumpCommand(CLI::App& app, int& exitCode);
void AddDemoCommand(CLI::App& app, int& exitCode);
void AddDiffCommand(CLI::App& app, int& exitCode);
void AddApplyCommand(CLI::App& app, int& exitCode);

}  // namespace bw::cli
