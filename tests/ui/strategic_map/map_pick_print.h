// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A pick as GoogleTest's messages print it.

#include <ostream>

#include "ui/strategic_map/map_pick.h"

namespace bw {

// Found by argument-dependent lookup.
inline void PrintTo(const MapPick& p, std::ostream* os) {
    *os << "{map " << p.map << ", destination " << p.destination << ", arrow " << p.arrow << "}";
}

}  // namespace bw
