// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/link/link_planner.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "check/consistency_check.h"
#include "mapfiles/roster_scan.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "ui/main/connections.h"
#include "ui/mapfile_editor/btd_editor.h"
#include "ui/strategic_map/strategic_scene.h"

namespace bw {

namespace {

// Works out what linking or unlinking two maps would change, without writing any of it.
// ProposeLink fills a choice with arrows and exit slots, ChooseArrow keeps its two arrows in
// agreement when one is picked, and PlanLink checks the choice and records only what differs from
// the stored data. PlanRemoveConnection clears one direction, and PlanUnlink merges both. They
// read map files through MapFileCache, which keeps each file after its first good read, so Update
// has to follow a write for later plans to start from the new slots.
std::string MapText(const StrategicData& data, int map) {
    return map < data.Roster.Count() ? data.Roster.At(map) : "Map " + std::to_string(map);
}

bool IsMap(int map) { return map >= 0 && map < kMapCount; }

bool IsExit(const VictoryLocation& slot) { return slot.TypeCode == kExitLocationType; }

bool IsExitTo(const VictoryLocation& slot, int destination) {
    return IsExit(slot) && slot.Destination == destination;
}

// Numbers outside the arrow table fail, so this test has to come before StrArrow is indexed with a
// value from a cell or a choice.
bool IsArrow(std::int32_t arrow) { return arrow >= 0 && arrow < kArrowCount; }

bool OnScreen(const StrArrowEntry& r) { return CornerAccepted(r) && SizeAccepted(r); }

// Refuses a map that would need a new connection while it has the most one map can have.
std::optional<std::string> LimitProblem(const StrategicData& data, int from, int to) {
    // A connection that exists adds nothing to the count, so a map at the limit can still have it
    // linked again or given another arrow.
    if (data.Connections(from, to) != kNoConnection) return std::nullopt;
    if (ConnectionCount(data.Connections, from) < kMaxConnections) return std::nullopt;
    return MapText(data, from) + " already has " + std::to_string(kMaxConnections) +
           " connections, the most one map can have.";
}

// What both a proposal and a plan refuse before looking at the choice.
std::optional<std::string> PairProblem(const StrategicData& data, int a, int b) {
    // This test comes first because the later ones index the connection matrix with both numbers.
    if (!IsMap(a) || !IsMap(b)) return std::string("Choose the two maps to link.");
    if (a == b) return std::string(kSelfLinkMessage);
    // A link needs a connection each way, so either map can be the one that is full.
    if (std::optional<std::string> p = LimitProblem(data, a, b)) return p;
    return LimitProblem(data, b, a);
}

std::string DestinationText(const StrategicData& data, const VictoryLocation& slot) {
    if (slot.Destination == kOffMap) return "the exit off the map";
    if (slot.Destination < kMapCount) return "the exit to " + MapText(data, slot.Destination);
    return "an exit to map " + std::to_string(slot.Destination);
}

// The arrow of the connection from -> to: the one it has, else the proposal for a new connection.
int ProposedDirection(const StrategicData& data, int from, int to, int avoid) {
    const std::int32_t current = data.Connections(from, to);
    // A cell with a number outside the arrow table is treated like an empty one and gets a fresh
    // proposal.
    return IsArrow(current) ? current : ProposedArrow(data.Connections, avoid);
}

// ---- Where an unused arrow goes

// A rectangle kept as it is; a dot (Width or Height below 2) is what an arrow no connection uses has.
bool IsRealRect(const StrArrowEntry& r) { return r.Width >= 2 && r.Height >= 2; }

// The distances are taken in 64 bits so that far apart coordinates cannot overflow. From 100, 100
// to 160, 130 is horizontal, as 60 exceeds 30; equal distances count as vertical. Swapping the two
// points gives the same answer, which PlacedBetween relies on.
bool IsHorizontal(const Hotspot& from, const Hotspot& to) {
    return std::llabs(std::int64_t{to.X} - from.X) > std::llabs(std::int64_t{to.Y} - from.Y);
}

struct ArrowSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const ArrowSize&, const ArrowSize&) = default;
};

// The size the arrows in use most often have for connections of the orientation; on a tie the size of
// the lowest such arrow.
ArrowSize InUseSize(const StrategicData& data, bool horizontal) {
    // Flags instead of a tally: an arrow shared by several connections counts once for its size.
    std::array<bool, kArrowCount> inUse{};
    for (int from = 0; from < kMapCount; ++from) {
        for (int to = 0; to < kMapCount; ++to) {
            const std::int32_t arrow = data.Connections(from, to);
            // Dots are skipped, or the size of an arrow without a real rectangle could become the
            // proposed one.
            if (!IsArrow(arrow) || !IsRealRect(data.StrArrow[static_cast<std::size_t>(arrow)])) continue;
            const Hotspot& a = data.Hotspots[static_cast<std::size_t>(from)];
            const Hotspot& b = data.Hotspots[static_cast<std::size_t>(to)];
            if (IsHorizontal(a, b) == horizontal) inUse[static_cast<std::size_t>(arrow)] = true;
        }
    }
    std::vector<std::pair<ArrowSize, int>> counts;  // in the order of the lowest arrow of each size
    for (int arrow = 0; arrow < kArrowCount; ++arrow) {
        if (!inUse[static_cast<std::size_t>(arrow)]) continue;
        const StrArrowEntry& r = data.StrArrow[static_cast<std::size_t>(arrow)];
        const ArrowSize size{r.Width, r.Height};
        // The list is searched in order and new sizes go to its end, which keeps the order the tie
        // rule below depends on.
        auto same =
            std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == size; });
        if (same == counts.end()) {
            counts.emplace_back(size, 1);
        } else {
            ++same->second;
        }
    }
    // With no arrow in use for this orientation there is no size to copy, and max_element would
    // return the end, which must not be dereferenced.
    if (counts.empty()) return horizontal ? ArrowSize{24, 16} : ArrowSize{16, 24};
    // max_element returns the first of equal counts. If 24 x 16 and 20 x 20 both occur three
    // times, the size seen first, that of the lower arrow, wins.
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& x, const auto& y) { return x.second < y.second; })
        ->first;
}

}  // namespace

// The lower bound is applied last, so a negative last, from something larger than the screen,
// still gives 0. With last 776, 790 becomes 776 and -5 becomes 0.
std::int64_t IntoScreen(std::int64_t value, std::int64_t last) {
    return std::max<std::int64_t>(0, std::min(value, last));
}

namespace {

// The gap between the two arrows of a pair, across the line between the maps.
constexpr std::int64_t kPairGap = 2;

// The rectangle of an unused arrow of the connection from -> to, as ArrowChoiceFor promises.
StrArrowEntry PlacedBetween(const StrategicData& data, int from, int to, StrArrowEntry rect) {
    // The record comes in by value and only its rectangle is replaced, so its other fields pass
    // through. Both directions of a pair compute the same corner up to the offset for the second
    // arrow, which is what makes them line up when placed in separate calls.
    const Hotspot& a = data.Hotspots[static_cast<std::size_t>(from)];
    const Hotspot& b = data.Hotspots[static_cast<std::size_t>(to)];
    const bool horizontal = IsHorizontal(a, b);
    const ArrowSize size = InUseSize(data, horizontal);
    const std::int64_t w = size.width;
    const std::int64_t h = size.height;
    // The midpoint is brought inside first, as hotspots may lie off the screen.
    const std::int64_t x = IntoScreen((std::int64_t{a.X} + b.X) / 2, kScreenWidth);
    const std::int64_t y = IntoScreen((std::int64_t{a.Y} + b.Y) / 2, kScreenHeight);
    // The two arrows of the pair side by side across the line, centred on the point and kept on the
    // screen together, so that moving them inside never makes them overlap.
    std::int64_t left = 0;
    std::int64_t top = 0;
    if (horizontal) {
        left = IntoScreen(x - w / 2, kScreenWidth - w);
        // The limit leaves room for both arrows and the gap, so the offset below cannot push the
        // second one out. For hotspots 100, 100 and 200, 120 and size 24 x 16 the midpoint is 150,
        // 110: Left is 138, Top is 93 going right and 93 + 18 = 111 going left.
        top = IntoScreen(y - h - kPairGap / 2, kScreenHeight - (2 * h + kPairGap));
        if (b.X < a.X) top += h + kPairGap;  // going left: below the line
    } else {
        left = IntoScreen(x - w - kPairGap / 2, kScreenWidth - (2 * w + kPairGap));
        top = IntoScreen(y - h / 2, kScreenHeight - h);
        // In this branch equal Y means both hotspots are the same point, so the direction says
        // nothing. The map numbers decide then, and the two arrows still take different sides.
        const bool goingUp = b.Y < a.Y || (b.Y == a.Y && from > to);
        if (goingUp) left += w + kPairGap;  // right of the line
    }
    rect.Left = static_cast<std::int32_t>(left);
    rect.Top = static_cast<std::int32_t>(top);
    rect.Width = size.width;
    rect.Height = size.height;
    return rect;
}

ExitChoice ProposedExit(const StrategicData& data, const ListedMapFile& file, int other) {
    const int slot = ProposedExitSlot(file.records.Locations, other);
    if (slot < 0) return {};
    return ExitChoiceForSlot(data, file, other, slot);
}

// The slots of the file with the choice's exit in place, or why the choice cannot be stored.
Result<VictoryLocations> WithExit(const StrategicData& data, const ListedMapFile& file, int other,
                                  const ExitChoice& exit) {
    const std::string where =
        "victory location " + std::to_string(exit.slot) + " of " + MapText(data, file.map);
    // The slot number comes from the choice and must be checked before it indexes the locations.
    if (exit.slot < 0 || exit.slot >= kVictoryLocationCount) {
        return Error{"",
                     "Choose the victory location of " + MapText(data, file.map) + " that becomes the exit."};
    }
    // The work is done on a copy, which leaves the file as read for AddFile to compare with.
    VictoryLocations slots = file.records.Locations;
    VictoryLocation& slot = slots[static_cast<std::size_t>(exit.slot)];
    // Overwriting an exit to another map would break that link unasked. An exit to this same map
    // is reused, and a slot of another type may be taken over.
    if (IsExit(slot) && slot.Destination != other) {
        return Error{
            "", "The " + where + " is " + DestinationText(data, slot) + "; choose one that is not an exit."};
    }
    Result<std::string> name = Utf8ToAnsi(exit.name);
    if (!name)
        return Error{"", "The name of the " + where + " cannot be saved: " + name.error().reason + "."};
    // An exit kept with its name keeps its name field byte for byte, also one longer than typing allows
    // or with bytes after the name's end; only a name proposed or typed is stored anew.
    const bool keptName = IsExitTo(slot, other) && *name == TrimAtNull(slot.Name);
    // The length is measured after conversion, because the name field holds ANSI bytes and not
    // UTF-8.
    if (!keptName && name->size() > static_cast<std::size_t>(kVictoryLocationNameTypingLimit)) {
        return Error{"", "The name of the " + where + " is longer than " +
                             std::to_string(kVictoryLocationNameTypingLimit) + " characters."};
    }
    // The tile is checked as int before it is narrowed to a byte, where 256 would turn into 0.
    if (exit.tileX < 0 || exit.tileX > 255 || exit.tileY < 0 || exit.tileY > 255) {
        return Error{"", "The tile of the " + where + " must be 0 to 255 in X and in Y."};
    }
    // The slot changes only from here on: keptName had to be worked out from the old type,
    // destination and name.
    slot.TypeCode = kExitLocationType;
    slot.Destination = static_cast<std::uint8_t>(other);
    if (!keptName) StoreFixedText(*name, slot.Name);
    slot.TileX = static_cast<std::uint8_t>(exit.tileX);
    slot.TileY = static_cast<std::uint8_t>(exit.tileY);
    return slots;
}

std::optional<std::string> AddDirection(const StrategicData& data, int from, int to,
                                        const ArrowChoice& choice, LinkEdit& edit) {
    const std::string what = "the connection " + MapText(data, from) + " -> " + MapText(data, to);
    if (!IsArrow(choice.arrow)) return "Choose the arrow for " + what + ".";
    // Starting from the stored record keeps Field0 to Field2; the choice supplies just the
    // rectangle.
    StrArrowEntry rect = data.StrArrow[static_cast<std::size_t>(choice.arrow)];
    rect.Left = choice.rect.Left;
    rect.Top = choice.rect.Top;
    rect.Width = choice.rect.Width;
    rect.Height = choice.rect.Height;
    // This also applies to an arrow left as it was, so a stored rectangle off the screen has to be
    // corrected before the link can be planned.
    if (!OnScreen(rect)) {
        return "Arrow " + ThreeDigits(choice.arrow) +
               " must lie on the strategic screen: Left 0 to 800, Top 0 to 600, Width and Height at least 1.";
    }
    // A cell or record that already holds the chosen value is left out, so linking an existing
    // link unchanged gives an empty edit.
    if (data.Connections(from, to) != choice.arrow) edit.connections.push_back({from, to, choice.arrow});
    if (rect != data.StrArrow[static_cast<std::size_t>(choice.arrow)])
        edit.arrows.push_back({choice.arrow, rect});
    return std::nullopt;
}

// Files whose slots come out equal are dropped, so that they are neither asked about nor
// rewritten.
void AddFile(const ListedMapFile& file, const VictoryLocations& after, LinkEdit& edit) {
    if (after != file.records.Locations) edit.files.push_back(MapFileChange{file, after});
}

// A map without a map file as the connection list names it: "030 (no map file)".
std::string PairText(const MapRoster& roster, int a, int b) {
    return ConnectionItemText(roster, a) + " \xE2\x86\x94 " + ConnectionItemText(roster, b);  // U+2194
}

}  // namespace

// ---- Map files

Result<ListedMapFile> MapFileCache::Get(const StrategicData& data, int map) {
    // Only files that passed every check below are stored, so a hit needs no further test. The
    // caller gets a copy and may change it freely.
    if (auto found = files_.find(map); found != files_.end()) return found->second;
    // A number can be a valid map and still lie past the end of the roster, so both limits are
    // tested before the roster is read.
    if (!IsMap(map) || map >= data.Roster.Count()) {
        return Error{"", "Map " + std::to_string(map) +
                             " has no map file, so it has no victory location to be "
                             "the exit."};
    }
    const std::string mapsFolder = FindMapsFolder(data.GameFolder);
    const std::string name = RosterFileName(data.Roster.At(map));
    if (mapsFolder.empty() || name.empty()) {
        return Error{"", data.Roster.At(map) + " has no map file in the Maps folder."};
    }
    ListedMapFile file{map, JoinPath(mapsFolder, name), {}};
    Result<BtdRecords> records = ReadBtdRecords(file.path);
    if (!records) return Error{"", "The map file cannot be read: " + records.error().Text()};
    // Exits store their destination as a map list position, so a file with another index in its
    // header would make links lead to the wrong map.
    if (records->Header.MapIndex != map) {
        return Error{"",
                     "The map file " + file.path + " carries the map index " +
                         std::to_string(records->Header.MapIndex) + " but stands at position " +
                         std::to_string(map) +
                         " of the map list; maps are linked only while the map files are numbered 0, 1, 2, "
                         "... without gaps or repeats."};
    }
    file.records = *records;
    // A failed read leaves nothing behind, so the next call tries the file again.
    files_.emplace(map, file);
    return file;
}

// Meant for after the change is written. Assigning through the index replaces the held copy or
// adds one, and the next plan sees the new slots without reading the file.
void MapFileCache::Update(const MapFileChange& change) {
    ListedMapFile file = change.before;
    file.records.Locations = change.after;
    files_[file.map] = file;
}

// ---- Proposals

int ArrowUseCount(const ConnectionMatrix& connections, int arrow) {
    int uses = 0;
    // Every cell counts, so an arrow shared by two connections has two uses.
    for (const std::int32_t cell : connections.cells) uses += cell == arrow ? 1 : 0;
    return uses;
}

int ProposedArrow(const ConnectionMatrix& connections, int avoid) {
    int best = -1;
    int bestUses = 0;
    for (int arrow = 0; arrow < kArrowCount; ++arrow) {
        // An avoid of -1 matches no arrow and so excludes none.
        if (arrow == avoid) continue;
        const int uses = ArrowUseCount(connections, arrow);
        // The strict comparison keeps the lowest arrow on a tie. With uses 2, 1, 1 and no arrow
        // free, arrow 1 is proposed and gets shared.
        if (best < 0 || uses < bestUses) {
            best = arrow;
            bestUses = uses;
        }
        // No count can be below zero, so the first unused arrow ends the search.
        if (uses == 0) break;
    }
    return best;
}

// The three passes have to stay separate: an exit to the destination in slot 7 must win over an
// unused slot 2, or the map would get a second exit to the same place. The last pass offers a slot
// of another type, whose use would be replaced. -1 means that every slot is an exit to somewhere
// else.
int ProposedExitSlot(const VictoryLocations& slots, int destination) {
    for (int v = 0; v < kVictoryLocationCount; ++v) {
        if (IsExitTo(slots[static_cast<std::size_t>(v)], destination)) return v;
    }
    for (int v = 0; v < kVictoryLocationCount; ++v) {
        if (slots[static_cast<std::size_t>(v)].TypeCode == 0) return v;
    }
    for (int v = 0; v < kVictoryLocationCount; ++v) {
        if (!IsExit(slots[static_cast<std::size_t>(v)])) return v;
    }
    return -1;
}

std::string ProposedExitName(const MapRoster& roster, int other) {
    std::string stem = RosterFileName(roster.TextOrEmpty(other));
    // Only the last dot counts, so "A.b.btd" gives "A.b", and a name that merely starts with a dot
    // is not cut to nothing.
    if (const std::size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
    const std::string name = "To " + stem;
    // Cut by characters, never inside one: a UTF-8 character's later bytes are 10xxxxxx.
    std::string cut;
    int characters = 0;
    for (const char c : name) {
        const bool starts = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        // The loop stops at the first byte of the character past the limit, so the later bytes of
        // the last one that fits are still copied.
        if (starts && ++characters > kVictoryLocationNameTypingLimit) break;
        cut += c;
    }
    return cut;
}

ExitChoice ExitChoiceForSlot(const StrategicData& data, const ListedMapFile& file, int other, int slot) {
    // The bad slot number is passed on as it is, and WithExit refuses it with a message.
    if (slot < 0 || slot >= kVictoryLocationCount) return ExitChoice{slot, {}, 0, 0};
    const VictoryLocation& location = file.records.Locations[static_cast<std::size_t>(slot)];
    ExitChoice exit{slot, ProposedExitName(data.Roster, other), location.TileX, location.TileY};
    // An exit that is there already keeps its own name. WithExit converts it back, finds it equal
    // to the stored one and leaves the field alone.
    if (IsExitTo(location, other)) exit.name = AnsiToUtf8(TrimAtNull(location.Name));
    return exit;
}

ArrowChoice ArrowChoiceFor(const StrategicData& data, int from, int to, int arrow) {
    // The number is kept without a usable rectangle; AddDirection refuses it when the link is
    // planned.
    if (!IsArrow(arrow)) return ArrowChoice{arrow, {}};
    const StrArrowEntry& stored = data.StrArrow[static_cast<std::size_t>(arrow)];
    // A real rectangle stays put, since moving it would move the arrow of every connection that
    // shares it. Only a dot is placed anew, and that needs two valid maps to index the hotspots.
    if (IsRealRect(stored) || !IsMap(from) || !IsMap(to)) return ArrowChoice{arrow, stored};
    return ArrowChoice{arrow, PlacedBetween(data, from, to, stored)};
}

void ChooseArrow(const StrategicData& data, LinkChoice& choice, bool back, int arrow, bool otherKept) {
    ArrowChoice& chosen = back ? choice.arrowBack : choice.arrow;
    ArrowChoice& other = back ? choice.arrow : choice.arrowBack;
    const int from = back ? choice.b : choice.a;
    const int to = back ? choice.a : choice.b;
    // Both directions now want one arrow. Either they share it, or the other direction gives way.
    if (IsArrow(arrow) && arrow == other.arrow) {
        // Without a stored arrow for the opposite direction, its choice is merely a proposal and
        // may be replaced.
        const bool otherIsNew = IsMap(from) && IsMap(to) && !IsArrow(data.Connections(to, from));
        if (otherKept || !otherIsNew) {
            // The rectangle is copied along with the number, because PlanLink refuses one arrow
            // with two rectangles.
            chosen = other;
            return;
        }
        // The other direction moves to the least used arrow apart from this one. Picking 40 while
        // the other was only proposed 40 leaves 40 here and gives the other a new proposal.
        other = ArrowChoiceFor(data, to, from, ProposedArrow(data.Connections, arrow));
    }
    chosen = ArrowChoiceFor(data, from, to, arrow);
}

Result<LinkChoice> ProposeLink(const StrategicData& data, MapFileCache& files, int a, int b) {
    // The pair is checked before any file is read, so a bad pair costs no disk access and gets its
    // own message.
    if (std::optional<std::string> problem = PairProblem(data, a, b)) return Error{"", *problem};
    Result<ListedMapFile> fileA = files.Get(data, a);
    if (!fileA) return fileA.error();
    Result<ListedMapFile> fileB = files.Get(data, b);
    if (!fileB) return fileB.error();

    LinkChoice choice;
    choice.a = a;
    choice.b = b;
    // At this point the other arrow is still unset, so there is no earlier proposal to protect.
    ChooseArrow(data, choice, false, ProposedDirection(data, a, b, -1), true);
    const bool forwardIsNew = !IsArrow(data.Connections(a, b));
    // A new forward arrow is not in the matrix yet and would still count as unused, so it must be
    // avoided by number. An existing one is already counted by its cell.
    ChooseArrow(data, choice, true, ProposedDirection(data, b, a, forwardIsNew ? choice.arrow.arrow : -1),
                true);
    choice.exit = ProposedExit(data, *fileA, b);
    choice.exitBack = ProposedExit(data, *fileB, a);
    const auto noSlot = [&](int map, int other) {
        return Error{"", MapText(data, map) + " has no victory location free for the exit to " +
                             MapText(data, other) + ": all ten are exits."};
    };
    if (choice.exit.slot < 0) return noSlot(a, b);
    if (choice.exitBack.slot < 0) return noSlot(b, a);
    return choice;
}

// ---- Plans

Result<LinkEdit> PlanLink(const StrategicData& data, MapFileCache& files, const LinkChoice& choice) {
    const int a = choice.a;
    const int b = choice.b;
    // The pair is tested again because the data may have changed since the choice was proposed, or
    // the choice may have been filled in another way.
    if (std::optional<std::string> problem = PairProblem(data, a, b)) return Error{"", *problem};
    Result<ListedMapFile> fileA = files.Get(data, a);
    if (!fileA) return fileA.error();
    Result<ListedMapFile> fileB = files.Get(data, b);
    if (!fileB) return fileB.error();

    LinkEdit edit;
    edit.name = LinkStepName(data.Roster, a, b);
    // Set in advance for every plan; it has a meaning only when the edit ends up empty.
    edit.unchanged = "Nothing to write: " + edit.name + " is there already.";
    Result<VictoryLocations> slotsA = WithExit(data, *fileA, b, choice.exit);
    if (!slotsA) return slotsA.error();
    Result<VictoryLocations> slotsB = WithExit(data, *fileB, a, choice.exitBack);
    if (!slotsB) return slotsB.error();
    AddFile(*fileA, *slotsA, edit);
    AddFile(*fileB, *slotsB, edit);
    const StrArrowEntry& forward = choice.arrow.rect;
    const StrArrowEntry& back = choice.arrowBack.rect;
    // One arrow has one stored record, so with two rectangles the second would silently replace
    // the first. The other fields come from the stored record and need no comparison.
    if (choice.arrow.arrow == choice.arrowBack.arrow &&
        (forward.Left != back.Left || forward.Top != back.Top || forward.Width != back.Width ||
         forward.Height != back.Height)) {
        return Error{"", "Both directions use arrow " + ThreeDigits(choice.arrow.arrow) +
                             ", each with another rectangle."};
    }
    if (std::optional<std::string> p = AddDirection(data, a, b, choice.arrow, edit)) return Error{"", *p};
    if (std::optional<std::string> p = AddDirection(data, b, a, choice.arrowBack, edit)) return Error{"", *p};
    return edit;
}

Result<LinkEdit> PlanRemoveConnection(const StrategicData& data, MapFileCache& files, int from, int to) {
    // Equal maps are allowed here, unlike when linking, so that a connection of a map with itself
    // can be removed.
    if (!IsMap(from) || !IsMap(to)) return Error{"", "Choose the two maps to unlink."};
    LinkEdit edit;
    edit.name = "Delete Connection " + MapText(data, from) + " -> " + MapText(data, to);
    if (from < data.Roster.Count()) {  // with no map file, only the connection goes
        Result<ListedMapFile> file = files.Get(data, from);
        if (!file) return file.error();
        VictoryLocations slots = file->records.Locations;
        // All matching slots are cleared, not just the first, since a map may hold several exits
        // to one destination.
        for (VictoryLocation& slot : slots) {
            if (!IsExitTo(slot, to)) continue;
            // As choosing "NONE" for the slot in the map file editor does.
            slot.TypeCode = 0;
            // Name and tile stay in the slot. Type 0 alone is what makes ProposedExitSlot see it
            // as unused.
            slot.Destination = 0;
        }
        AddFile(*file, slots, edit);
    }
    // The test is against kNoConnection and not IsArrow, so a cell with a number outside the arrow
    // table is removed as well.
    if (data.Connections(from, to) != kNoConnection) edit.connections.push_back({from, to, kNoConnection});
    edit.unchanged = "Nothing to write: no connection and no exit from " + MapText(data, from) + " to " +
                     MapText(data, to) + ".";
    return edit;
}

Result<LinkEdit> PlanUnlink(const StrategicData& data, MapFileCache& files, int a, int b) {
    if (!IsMap(a) || !IsMap(b)) return Error{"", "Choose the two maps to unlink."};
    LinkEdit edit;
    // Each direction clears exits in the file of its own starting map, so for two different maps
    // the merge never has to combine slots of one file.
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        Result<LinkEdit> direction = PlanRemoveConnection(data, files, from, to);
        if (!direction) return direction.error();
        MergeLinkEdit(edit, *direction);
        // For a map with itself the second direction is the same as the first.
        if (a == b) break;
    }
    // The name and message are set after the loop, because MergeLinkEdit does not take them over
    // from the single directions.
    edit.name = UnlinkStepName(data.Roster, a, b);
    edit.unchanged = a == b ? "Nothing to write: nothing links " + MapText(data, a) +
                                  " with itself; no connection and no exit from it to itself."
                            : "Nothing to write: nothing links " + MapText(data, a) + " and " +
                                  MapText(data, b) + "; no connection and no exit between them.";
    return edit;
}

std::string LinkStepName(const MapRoster& roster, int a, int b) { return "Link " + PairText(roster, a, b); }

std::string UnlinkStepName(const MapRoster& roster, int a, int b) {
    return "Unlink " + PairText(roster, a, b);
}

}  // namespace bw
