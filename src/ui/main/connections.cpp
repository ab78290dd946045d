// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/connections.h"

namespace bw {

std::vector<int> ConnectionDestinations(const ConnectionMatrix& connections, int from) {
    std::vector<int> destinations;
    for (int to = 0; to < kMapCount; ++to) {
        if (connections(from, to) != kNoConnection) destinations.push_back(to);
    }
    return destinations;
}

int ConnectionCount(const ConnectionMatrix& connections, int from) {
    return static_cast<int>(ConnectionDestinations(connections, from).size());
}

std::string ConnectionItemText(const MapRoster& roster, int destination) {
    if (destination < roster.Count()) return roster.At(destination);
    return ThreeDigits(destination) + " (no map file)";
}

bool AddConnection(StrategicData& data, int from, int to) {
    if (from == to) return false;
    if (data.Connections(from, to) == 0) return true;  // already there with arrow 0: nothing changes
    data.Connections(from, to) = 0;
    data.Dirty = true;
    return true;
}

void DeleteConnection(StrategicData& data, int from, int to) {
    if (data.Connections(from, to) == kNoConnection) return;
    data.Connections(from, to) = kNoConnection;
    data.Dirty = true;
}

std::string DeleteConnectionQuestion(const std::string& mapItem, const std::string& connectionItem) {
    return "Are you sure you want to delete the connection from map " + mapItem + " to map " +
           connectionItem +
           "?  Note: You must manually delete the connection in the opposite direction, if one exists. The "
           "victory location that represents this connection will not be deleted. Edit the BTD file to "
           "correct "
           "the victory location.";
}

}  // namespace bw
