// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The connections of the main window's "Map Connections" frame: which destinations a map lists and
// how, adding and deleting one, and the texts the frame shows.

#include <string>
#include <vector>

#include "model/strategic_data.h"

namespace bw {

// A map gets a new connection only while it has fewer than this many.
inline constexpr int kMaxConnections = 9;

inline constexpr const char* kNoConnectionMessage = "Error: This map has no connection defined!";
inline constexpr const char* kMaxConnectionsMessage =
    "You already have the maximum number of connections for one map.";
inline constexpr const char* kSelfLinkMessage = "You can not link a map to itself.";

// The destinations 0..42 of the map's connections, ascending: every cell but -1 counts, its own
// index included.
std::vector<int> ConnectionDestinations(const ConnectionMatrix& connections, int from);

// How many connections leave the map.
int ConnectionCount(const ConnectionMatrix& connections, int from);

// The connection list's text for a destination: the map list's text at that position, or, when the
// list is shorter, the index and " (no map file)".
std::string ConnectionItemText(const MapRoster& roster, int destination);

// Enters the connection from -> to with arrow 0 (an existing one gets arrow 0 again) and sets Dirty
// when that changed the cell.
// Refuses, changing nothing, when from equals to. Gives whether it was entered.
bool AddConnection(StrategicData& data, int from, int to);

// Removes the connection from -> to and sets Dirty when there was one; the opposite direction stays.
void DeleteConnection(StrategicData& data, int from, int to);

// The question asked before a connection is deleted, from the two list texts.
std::string DeleteConnectionQuestion(const std::string& mapItem, const std::string& connectionItem);

}  // namespace bw
