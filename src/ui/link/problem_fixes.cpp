// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/link/problem_fixes.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "ui/main/connections.h"
#include "ui/strategic_map/problems.h"
#include "ui/strategic_map/strategic_scene.h"

namespace bw {

namespace {

std::string MapText(const StrategicData& data, int map) {
    return map >= 0 && map < data.Roster.Count() ? data.Roster.At(map) : "map " + std::to_string(map);
}

bool Listed(const StrategicData& data, int map) {
    return map >= 0 && map < std::min(data.Roster.Count(), kMapCount);
}

ProblemFix Jump(const StrategicData& data, const CheckFinding& finding) {
    ProblemFix fix;
    fix.kind = ProblemFix::Kind::Jump;
    fix.pick = TargetOfProblem(data, finding);
    if (finding.arrow >= 0) {
        fix.label = "Select arrow " + ThreeDigits(finding.arrow);
    } else {
        fix.label = "Select " + MapText(data, finding.map);
    }
    return fix;
}

ProblemFix EditFix(std::string label, LinkEdit edit, MapPick pick) {
    ProblemFix fix;
    fix.kind = ProblemFix::Kind::Edit;
    fix.label = std::move(label);
    fix.edit = std::move(edit);
    fix.pick = pick;
    return fix;
}

// The link of the two maps completed as Link Maps proposes it; nothing when it cannot be.
std::optional<LinkEdit> CompletedLink(const StrategicData& data, MapFileCache& files, int a, int b) {
    Result<LinkChoice> choice = ProposeLink(data, files, a, b);
    if (!choice) return std::nullopt;
    Result<LinkEdit> edit = PlanLink(data, files, *choice);
    if (!edit || edit->Empty()) return std::nullopt;
    return *edit;
}

// The fix, named label, that changes the finding's victory location as the map file editor would;
// none without its map file. A map file whose slot is no longer the exit the finding names (another
// program wrote it since the scan) gives a fix that only says so: what it holds now is not the fix's
// to overwrite.
std::optional<ProblemFix> SlotFix(const StrategicData& data, MapFileCache& files, const CheckFinding& finding,
                                  bool offMap, const std::string& label, const MapPick& pick) {
    Result<ListedMapFile> file = files.Get(data, finding.map);
    if (!file || finding.victoryLocation < 0 || finding.victoryLocation >= kVictoryLocationCount)
        return std::nullopt;
    VictoryLocations after = file->records.Locations;
    VictoryLocation& slot = after[static_cast<std::size_t>(finding.victoryLocation)];
    ProblemFix fix = EditFix(label, LinkEdit{}, pick);
    if (ExitLinkOf(slot) != finding.destination) {
        fix.refusal = MapFileChangedMessage(file->path);
        return fix;
    }
    if (offMap) {
        slot.Destination = static_cast<std::uint8_t>(kOffMap);  // "254 OFF MAP"
    } else {
        slot.TypeCode = 0;  // the type "NONE"
        slot.Destination = 0;
    }
    fix.edit.name = label;
    fix.edit.files.push_back(MapFileChange{*file, after});
    return fix;
}

std::string SlotText(const StrategicData& data, const CheckFinding& finding) {
    return "victory location " + std::to_string(finding.victoryLocation) + " of " +
           MapText(data, finding.map);
}

// " and make victory locations 1 and 4 of 002 Carrow.btd unused": the slots the edit makes unused;
// "" when none.
std::string UnusedSlotsText(const StrategicData& data, const LinkEdit& edit) {
    std::string text;
    for (const MapFileChange& file : edit.files) {
        std::vector<std::string> slots;
        for (int v = 0; v < kVictoryLocationCount; ++v) {
            const auto at = static_cast<std::size_t>(v);
            if (file.after[at] != file.before.records.Locations[at] && file.after[at].TypeCode == 0)
                slots.push_back(std::to_string(v));
        }
        if (slots.empty()) continue;
        text += slots.size() == 1 ? " and make victory location " : " and make victory locations ";
        text += InWords(slots) + " of " + MapText(data, file.before.map) + " unused";
    }
    return text;
}

// The fix that adds the connection from -> to with an arrow no connection uses, placed as Link Maps
// places it; label starts with what. None while from has the most connections a map can have.
std::optional<ProblemFix> AddConnectionFix(const StrategicData& data, const std::string& what, int from,
                                           int to, const MapPick& pick) {
    if (ConnectionCount(data.Connections, from) >= kMaxConnections) return std::nullopt;
    const ArrowChoice choice = ArrowChoiceFor(data, from, to, ProposedArrow(data.Connections));
    const int arrow = choice.arrow;
    const std::string pair = MapText(data, from) + " -> " + MapText(data, to);
    LinkEdit add;
    add.name = "Add Connection " + pair;
    add.connections.push_back({from, to, arrow});
    if (choice.rect != data.StrArrow[static_cast<std::size_t>(arrow)])
        add.arrows.push_back({arrow, choice.rect});
    const std::vector<std::string> shared = SharedArrowNotes(data, add);
    return EditFix(
        what + " " + pair + " (" + (shared.empty() ? "arrow " + ThreeDigits(arrow) : shared[0]) + ")", add,
        pick);
}

void AddLinkFixes(const StrategicData& data, const CheckFinding& finding, std::vector<ProblemFix>& fixes) {
    const int m = finding.map;
    const int d = finding.destination;
    const bool toItself = m == d;  // mended only by making the exit unused
    const MapPick pick{m, -1, -1};
    MapFileCache files;
    if (std::optional<LinkEdit> link = CompletedLink(data, files, m, d)) {
        std::string label = "Complete the link " + MapText(data, m) + " \xE2\x86\x94 " + MapText(data, d);
        const std::vector<std::string> shared = SharedArrowNotes(data, *link);
        for (std::size_t i = 0; i < shared.size(); ++i) label += (i == 0 ? " (" : "; ") + shared[i];
        if (!shared.empty()) label += ")";
        fixes.push_back(EditFix(label, *link, pick));
    }
    if (finding.rule == CheckRule::ExitWithoutArrow) {
        std::optional<ProblemFix> add;
        if (!toItself) add = AddConnectionFix(data, "Add the connection", m, d, MapPick{m, d, -1});
        if (add) fixes.push_back(std::move(*add));
        if (std::optional<ProblemFix> unused =
                SlotFix(data, files, finding, false, "Make " + SlotText(data, finding) + " unused", pick)) {
            fixes.push_back(std::move(*unused));
        }
    }
    if (finding.rule == CheckRule::NoArrowBack) {
        if (std::optional<ProblemFix> add =
                AddConnectionFix(data, "Add the way back", d, m, Listed(data, d) ? MapPick{d, m, -1} : pick))
            fixes.push_back(std::move(*add));
        // The exits to d go with the connection, or they would lack it.
        if (Result<LinkEdit> remove = PlanRemoveConnection(data, files, m, d)) {
            fixes.push_back(EditFix("Remove the connection " + MapText(data, m) + " -> " + MapText(data, d) +
                                        UnusedSlotsText(data, *remove),
                                    *remove, pick));
        }
    }
    if (Listed(data, m) && Listed(data, d) && !toItself) {
        ProblemFix dialog;
        dialog.kind = ProblemFix::Kind::LinkDialog;
        dialog.label = "Link " + MapText(data, m) + " \xE2\x86\x94 " + MapText(data, d) + "...";
        dialog.a = m;
        dialog.b = d;
        fixes.push_back(dialog);
    }
}

void AddPlacementFix(const StrategicData& data, const CheckFinding& finding, std::vector<ProblemFix>& fixes) {
    LinkEdit edit;
    if (finding.arrow >= 0 && finding.arrow < kArrowCount) {
        const StrArrowEntry& arrow = data.StrArrow[static_cast<std::size_t>(finding.arrow)];
        edit.name = "Move Arrow " + ThreeDigits(finding.arrow) + " Inside";
        edit.arrows.push_back({finding.arrow, InsideScreen(arrow)});
        fixes.push_back(EditFix("Move arrow " + ThreeDigits(finding.arrow) + " inside the screen", edit,
                                TargetOfProblem(data, finding)));
        return;
    }
    if (finding.map < 0 || finding.map >= kMapCount) return;
    const auto m = static_cast<std::size_t>(finding.map);
    edit.name = "Move " + MapText(data, finding.map) + " Inside";
    edit.placements.push_back({finding.map, InsideScreen(data.StrMap[m]), InsideScreen(data.Hotspots[m])});
    fixes.push_back(EditFix("Move " + MapText(data, finding.map) + " inside the screen", edit,
                            TargetOfProblem(data, finding)));
}

}  // namespace

StrRecord InsideScreen(StrRecord r) {
    r.Width = std::max(r.Width, 1);
    r.Height = std::max(r.Height, 1);
    // The whole rectangle, as Link Maps places an arrow: its corner alone on the screen could leave
    // the rest of it off the edge.
    r.Left = static_cast<std::int32_t>(IntoScreen(r.Left, std::int64_t{kScreenWidth} - r.Width));
    r.Top = static_cast<std::int32_t>(IntoScreen(r.Top, std::int64_t{kScreenHeight} - r.Height));
    return r;
}

Hotspot InsideScreen(Hotspot h) {
    return Hotspot{std::clamp(h.X, 0, kScreenWidth), std::clamp(h.Y, 0, kScreenHeight)};
}

bool IsHalfMadeLink(const CheckFinding& finding) {
    return finding.rule == CheckRule::ExitWithoutArrow || finding.rule == CheckRule::NoArrowBack ||
           finding.rule == CheckRule::NoExitBack;
}

std::vector<ProblemFix> FixesFor(const StrategicData& data, const CheckFinding& finding) {
    std::vector<ProblemFix> fixes;
    switch (finding.rule) {
        case CheckRule::ExitWithoutArrow:
        case CheckRule::NoArrowBack:
        case CheckRule::NoExitBack:
            AddLinkFixes(data, finding, fixes);
            break;
        case CheckRule::InvalidDestination: {
            MapFileCache files;
            const MapPick pick{finding.map, -1, -1};
            const std::string slot = SlotText(data, finding);
            for (const bool offMap : {false, true}) {
                const std::string label = "Make " + slot + (offMap ? " an exit off the map" : " unused");
                if (std::optional<ProblemFix> fix = SlotFix(data, files, finding, offMap, label, pick))
                    fixes.push_back(std::move(*fix));
            }
            break;
        }
        case CheckRule::HotspotOutOfRange:
        case CheckRule::TileOutOfRange:
        case CheckRule::TileWithoutSize:
        case CheckRule::ArrowOutOfRange:
        case CheckRule::ArrowWithoutSize:
            AddPlacementFix(data, finding, fixes);
            break;
    }
    ProblemFix jump = Jump(data, finding);
    if (!jump.pick.Empty()) fixes.push_back(jump);
    return fixes;
}

LinkEdit FixAllLinks(const StrategicData& data, std::vector<std::string>& skipped) {
    LinkEdit all;
    all.name = "Fix All Links";
    StrategicData working = data;
    MapFileCache files;
    std::set<std::pair<int, int>> done;
    for (const CheckFinding& finding : CheckFindings(data)) {
        if (!IsHalfMadeLink(finding)) continue;
        const int a = finding.map;
        const int b = finding.destination;
        if (!done.insert({std::min(a, b), std::max(a, b)}).second) continue;
        Result<LinkChoice> choice = ProposeLink(working, files, a, b);
        Result<LinkEdit> edit = choice ? PlanLink(working, files, *choice) : Result<LinkEdit>(choice.error());
        if (!edit) {
            skipped.push_back(MapText(data, a) + " \xE2\x86\x94 " + MapText(data, b) + ": " +
                              edit.error().reason);
            continue;
        }
        ApplyLinkTables(working, *edit);
        for (const MapFileChange& file : edit->files) {
            files.Update(file);
            for (int v = 0; v < kVictoryLocationCount; ++v) {
                working.ExitLinks(file.before.map, v) = ExitLinkOf(file.after[static_cast<std::size_t>(v)]);
            }
        }
        MergeLinkEdit(all, *edit);
    }
    // A cell set twice ends as the last plan left it; one that ends where it began is no change.
    std::erase_if(all.connections,
                  [&](const ConnectionChange& c) { return data.Connections(c.from, c.to) == c.arrow; });
    return all;
}

}  // namespace bw
