// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Linking two maps in one step, and unlinking them: what to propose (the arrows, the victory
// locations that become the exits, their names), what to refuse and why, and the LinkEdit that makes
// the choice. Works on the model and the map files only; the Link dialog, the command line and the
// Problems list's fixes all plan through here.

#include <map>
#include <optional>
#include <string>

#include "model/strategic_data.h"
#include "platform/result.h"
#include "ui/link/link_edit.h"

namespace bw {

// The victory location of one map's file that becomes its exit to the other map.
struct ExitChoice {
    int slot = -1;     // 0..9
    std::string name;  // UTF-8; at most 19 characters of the 8-bit character set, unless it is the
                       // name of an exit kept as it is (its name field is then left untouched)
    int tileX = 0;     // 0..255, as a map file holds them
    int tileY = 0;
    friend bool operator==(const ExitChoice&, const ExitChoice&) = default;
};

// The arrow drawn for one direction and the rectangle to give it.
struct ArrowChoice {
    int arrow = -1;      // 0..80
    StrArrowEntry rect;  // Left, Top, Width, Height to store; Field0..Field2 are kept
    friend bool operator==(const ArrowChoice&, const ArrowChoice&) = default;
};

// Everything the Link dialog shows and lets the user change, for the maps a and b (list positions).
struct LinkChoice {
    int a = -1;
    int b = -1;
    ArrowChoice arrow;      // the connection a -> b
    ArrowChoice arrowBack;  // the connection b -> a
    ExitChoice exit;        // in a's map file, leading to b
    ExitChoice exitBack;    // in b's map file, leading to a
    friend bool operator==(const LinkChoice&, const LinkChoice&) = default;
};

// The map files a plan reads, each read once; a plan of several links (Fix All Links) sees the
// victory locations that the links planned before it will write.
class MapFileCache {
  public:
    // The map file listed at position map, read whole. Refused, with the reason as the error's text:
    // a position without a map file, a file that cannot be read, and a file whose header carries
    // another map index than its position (the window could not tell which map it is).
    Result<ListedMapFile> Get(const StrategicData& data, int map);
    // Later plans see the file as the change leaves it.
    void Update(const MapFileChange& change);

  private:
    std::map<int, ListedMapFile> files_;
};

// The arrow proposed for a new connection: the lowest that no connection uses, other than avoid; when
// every arrow is used, the one fewest connections use (the lowest of those).
int ProposedArrow(const ConnectionMatrix& connections, int avoid = -1);
// How many connections use the arrow.
int ArrowUseCount(const ConnectionMatrix& connections, int arrow);

// The slot proposed for the exit to destination: one that is that exit already; else the first
// UNUSED slot; else the first that is no exit. -1 when every slot is an exit to somewhere else.
int ProposedExitSlot(const VictoryLocations& slots, int destination);

// "To " and the other map's list text without its index and extension ("To Fenwick"), cut to the
// name field's typing limit.
std::string ProposedExitName(const MapRoster& roster, int other);

// The exit of file's map to other when the user picks slot: an exit there already keeps its name,
// any other slot gets the proposed name; the tile is the slot's own.
ExitChoice ExitChoiceForSlot(const StrategicData& data, const ListedMapFile& file, int other, int slot);
// value moved into 0..last, a place on the screen for a rectangle whose last Left (or Top) is last;
// 0 when even that does not fit (a size larger than the screen).
std::int64_t IntoScreen(std::int64_t value, std::int64_t last);
// The arrow for the connection from -> to, with the rectangle to give it: the one the table holds
// when it is a real one (Width and Height at least 2); an unused one (a dot, typically 0, 0, 1 x 1)
// is placed between the two maps instead, centred on the point between their hotspots and kept inside
// the 800 x 600 screen. A pair of maps further apart in X than in Y gets a horizontal arrow, placed
// above the line between them for the direction that goes right and below it for the one that goes
// left; any other pair a vertical arrow, left of the line going down and right of it going up, so that
// the two arrows of a pair never cover each other. Its size is the one the arrows in use (some
// connection uses them, their rectangle a real one) most often have for connections of the same
// orientation; with none, 24 x 16 horizontal and 16 x 24 vertical.
ArrowChoice ArrowChoiceFor(const StrategicData& data, int from, int to, int arrow);
// Picks the arrow of one direction of the choice (back: b -> a) as ArrowChoiceFor does. When the other
// direction has that arrow too: a proposal for a new connection there is made again without it (as
// ProposedArrow avoiding it, placed by ArrowChoiceFor), unless otherKept says that the other direction
// keeps its arrow (the user chose it); else both have the arrow, with the rectangle given there, since
// one arrow has one rectangle.
void ChooseArrow(const StrategicData& data, LinkChoice& choice, bool back, int arrow, bool otherKept);

// The proposal for linking a and b: existing connections keep their arrows, an existing exit between
// them is kept, everything missing gets the proposals above; an arrow's rectangle is ArrowChoiceFor's.
// Refused, with the message as the error's text: the two maps the same, either map without a map file, either
// at its limit of connections while it would need a new one, either without a slot free for an exit.
Result<LinkChoice> ProposeLink(const StrategicData& data, MapFileCache& files, int a, int b);

// The edit that makes the choice, or the message that says why it cannot be made (the proposal's
// refusals, and a choice out of range: an arrow or slot that does not exist, a slot that is another
// map's exit, a name the map file cannot hold, a tile past 255, an arrow rectangle that the save
// check would refuse). An exit to the other map that keeps its name keeps its whole name field, so a
// pair linked already gives an empty edit.
Result<LinkEdit> PlanLink(const StrategicData& data, MapFileCache& files, const LinkChoice& choice);

// The edit that removes the connection from -> to and makes every exit of from's map file to to an
// unused slot, as choosing the type "NONE" in the map file editor does: what unlinking does for one
// direction. A map without a map file only loses its connection. Empty (saying so in unchanged) when
// there is neither.
Result<LinkEdit> PlanRemoveConnection(const StrategicData& data, MapFileCache& files, int from, int to);

// The edit that unlinks a and b: PlanRemoveConnection both ways; for a map and itself, its connection
// to itself and its exits to itself. Empty (saying so in unchanged) when nothing links them.
Result<LinkEdit> PlanUnlink(const StrategicData& data, MapFileCache& files, int a, int b);

// The Edit menu's steps: "Link 003 Carrow.btd ↔ 005 Fenwick.btd", "Unlink ..."; a map without a map
// file is named as the connection list names it, "Unlink 005 Fenwick.btd ↔ 030 (no map file)".
std::string LinkStepName(const MapRoster& roster, int a, int b);
std::string UnlinkStepName(const MapRoster& roster, int a, int b);

}  // namespace bw
