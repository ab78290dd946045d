// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What would mend each finding of the consistency check, for the Problems list: edits made by the
// link planner (so the same code as the Link Maps dialog), the dialog itself for a pair of maps, or
// a jump to what the finding names. Every finding has at least one fix.

#include <string>
#include <vector>

#include "check/consistency_check.h"
#include "model/strategic_data.h"
#include "ui/link/link_edit.h"
#include "ui/link/link_planner.h"
#include "ui/strategic_map/map_pick.h"

namespace bw {

struct ProblemFix {
    enum class Kind {
        Edit,        // apply edit (asking first when it writes a map file)
        LinkDialog,  // open the Link Maps dialog for maps a and b
        Jump,        // select what pick names
    };
    Kind kind = Kind::Jump;
    std::string label;  // the context menu's entry
    LinkEdit edit;
    int a = -1;
    int b = -1;
    MapPick pick;  // also after an edit: what to select then
    // When not empty, the edit cannot be made on the map files as they are now (another program
    // changed the one it would write since the scan): this is said in its place, and nothing written.
    std::string refusal;
};

// The fixes of a finding, the one the "Fix" button applies first.
std::vector<ProblemFix> FixesFor(const StrategicData& data, const CheckFinding& finding);

// Whether the finding is about a half-made link between two maps (Fix All Links mends those).
bool IsHalfMadeLink(const CheckFinding& finding);

// One edit that completes every half-made link at once, each pair as Link Maps proposes it and each
// seeing what the pairs before it take (arrows, victory locations). A pair that cannot be completed is
// left out and its reason added to skipped.
LinkEdit FixAllLinks(const StrategicData& data, std::vector<std::string>& skipped);

// A rectangle moved inside the strategic screen: Width and Height at least 1, and the whole of it on
// the 800 x 600 screen (Left up to 800 - Width, Top up to 600 - Height), at 0 where it is larger than
// the screen; the check wants only its corner there. A hotspot moved into 0..800, 0..600.
StrRecord InsideScreen(StrRecord r);
Hotspot InsideScreen(Hotspot h);

}  // namespace bw
