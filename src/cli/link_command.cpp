// SPDX-License-Identifier: GPL-3.0-or-later
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_link.h"
#include "cli/commands.h"
#include "platform/text.h"
#include "ui/link/link_planner.h"

namespace bw::cli {

namespace {

// Links two maps with a connection and an exit in each direction, letting the user override the
// proposed arrows and victory locations. The number options are parsed first, then RunLinkEdit
// gets the two map names and a planning function that turns map indexes into a LinkEdit. That
// function starts from ProposeLink's choice, replaces the parts the user named, and hands the
// outcome to PlanLink.
struct LinkOptions {
    LinkRunOptions run;
    std::string a;
    std::string b;
    std::optional<std::string> arrow;
    std::optional<std::string> arrowBack;
    std::optional<std::string> slot;
    std::optional<std::string> slotBack;
};

int Link(const LinkOptions& options, CliContext& cli) {
    // Ties an option's text to its name for the error message, its highest allowed number and the
    // parsed value. The value stays empty when the option was not given, which leaves the proposal
    // as it is.
    struct Pick {
        const std::optional<std::string>* text = nullptr;
        const char* name = nullptr;
        int last = 0;
        std::optional<int> value;
    };
    // The planning function below refers to these by position: 0 and 1 are the arrows there and
    // back, 2 and 3 the slots there and back. Reordering them would swap directions without an
    // error. The highest number is the count less one, so ten victory locations allow 0 to 9.
    Pick picks[] = {{&options.arrow, "--arrow", kArrowCount - 1, std::nullopt},
                    {&options.arrowBack, "--arrow-back", kArrowCount - 1, std::nullopt},
                    {&options.slot, "--slot", kVictoryLocationCount - 1, std::nullopt},
                    {&options.slotBack, "--slot-back", kVictoryLocationCount - 1, std::nullopt}};
    for (Pick& pick : picks) {
        if (!*pick.text) continue;
        pick.value = NumberIn(**pick.text, pick.last);
        if (!pick.value) {
            cli.err << "error: " << pick.name << " takes a number from 0 to " << pick.last << ", not \""
                    << EscapeControlCharacters(**pick.text) << "\"\n";
            return kExitUsage;
        }
    }
    // Captures by reference, so it may be called only while Link is running. The file cache is
    // made anew for each call and shared by the proposal, the slot choices and PlanLink.
    const auto plan = [&](const StrategicData& data, int a, int b) -> Result<LinkEdit> {
        MapFileCache files;
        Result<LinkChoice> choice = ProposeLink(data, files, a, b);
        if (!choice) return choice.error();
        // An arrow named for one direction is taken from the other's proposal, not shared with it.
        if (picks[0].value) ChooseArrow(data, *choice, false, *picks[0].value, picks[1].value.has_value());
        // The last argument says whether the other direction's arrow was named by the user too, so
        // a named arrow can be told from a merely proposed one.
        if (picks[1].value) ChooseArrow(data, *choice, true, *picks[1].value, picks[0].value.has_value());
        // Each tuple pairs a slot with the map whose file holds it, the map it leads to and the
        // exit to overwrite. With --slot-back 3, the file of b is fetched and choice->exitBack
        // becomes its victory location 3 leading to a. The pointers make the assignment reach
        // choice itself.
        for (const auto& [pick, map, other, exit] :
             {std::tuple{&picks[2], a, b, &choice->exit}, std::tuple{&picks[3], b, a, &choice->exitBack}}) {
            if (!pick->value) continue;
            Result<ListedMapFile> file = files.Get(data, map);
            if (!file) return file.error();
            *exit = ExitChoiceForSlot(data, *file, other, *pick->value);
        }
        return PlanLink(data, files, *choice);
    };
    // The maps are still text here; the planning function receives them as indexes. A bad number
    // option has already ended the run by this point.
    return RunLinkEdit(options.run, options.a, options.b, plan, cli);
}

}  // namespace

// LinkRunOptions is filled in place through options->run, so it reaches RunLinkEdit without
// copying. The callback's shared pointer keeps the targets of all these options alive until it
// runs.
void AddLinkCommand(CommandSet& commands, CliContext& cli) {
    auto options = std::make_shared<LinkOptions>();
    Subcommand* sub = commands.Add(
        "link",
        "Link two maps in one step: a connection each way with an arrow no connection uses (with every arrow "
        "in use, the one fewest use, named as shared; one that is a dot gets a rectangle between the two "
        "maps), and in each map file an exit victory location (the first that is no exit, UNUSED first) "
        "named \"To \" and the other map. Writes the map files (each backed up first) and the tables of "
        "FILE, a CC4.EXE in place or a patch file whole, all or nothing. Exit 0 when written, 1 when "
        "refused, 2 when a file cannot be read or written.");
    sub->Option("FILE", options->run.file, "the CC4.EXE or patch file (.bwp) whose tables change")
        ->Required();
    sub->Option("A", options->a, "a map: its index (5 or 005) or its map file (Fenwick.btd)")->Required();
    sub->Option("B", options->b, "the other map")->Required();
    sub->Option("--arrow", options->arrow, "the arrow of the connection from A to B (0 to 80)");
    sub->Option("--arrow-back", options->arrowBack, "the arrow of the connection from B to A");
    sub->Option("--slot", options->slot, "the victory location of A that becomes its exit to B (0 to 9)");
    sub->Option("--slot-back", options->slotBack, "the victory location of B that becomes its exit to A");
    sub->Option("--game-folder", options->run.gameFolder,
                "for a patch file: the folder with CC4.EXE and Maps");
    sub->Flag("--no-check", options->run.noCheck, "write even when the check finds problems afterwards");
    sub->Flag("--yes", options->run.yes, "write without asking");
    sub->Callback([options, &cli] { cli.exitCode = Link(*options, cli); });
}

}  // namespace bw::cli
