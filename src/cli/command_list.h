// SPDX-License-Identifier: GPL-3.0-or-later
// Every subcommand of brindlewick-cli, in the order the help lists them. BW_CLI_COMMAND(Name) stands
// for `void AddNameCommand(CommandSet&, CliContext&)`, defined in the subcommand's own file; adding a
// subcommand is that file and one line here. No include guard: commands.h and cli.cpp each expand the
// list with their own BW_CLI_COMMAND.

BW_CLI_COMMAND(Check)
BW_CLI_COMMAND(Dump)
BW_CLI_COMMAND(Demo)
BW_CLI_COMMAND(Diff)
BW_CLI_COMMAND(Apply)
BW_CLI_COMMAND(Link)
BW_CLI_COMMAND(Unlink)
BW_CLI_COMMAND(Export)
BW_CLI_COMMAND(Import)
