// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the View menu's windows ask of the main window: they read the model and the selection through
// it, and every selection and edit they make goes through it, so that it runs the main window's own
// handlers and commits.

#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "model/strategic_data.h"
#include "model/table_diff.h"
#include "ui/link/problem_fixes.h"
#include "ui/strategic_map/changes.h"
#include "ui/strategic_map/map_moves.h"
#include "ui/strategic_map/map_pick.h"

namespace bw {

class CampaignHost {
  public:
    virtual ~CampaignHost() = default;

    virtual const StrategicData& Data() const = 0;
    // The tables as the file was last opened or saved: what the unsaved changes are made against.
    virtual const ExeTables& SavedTables() const = 0;
    virtual int SelectedMap() const = 0;          // a map list position, -1 for none
    virtual int SelectedDestination() const = 0;  // the selected connection's map, -1 for none
    virtual int ShownArrow() const = 0;           // the arrow the arrow fields show, -1 for none
    // What the last scan of the map files could not read (a map file, a missing Maps folder), one
    // line each in the words of the scan's warning and of a save's refusal: no save goes ahead while
    // there is one, since the check cannot pass for want of them.
    virtual const std::vector<std::string>& UnreadMapFiles() const = 0;

    // Selects what the pick names as the user would by clicking in the main window: the map in the
    // map list, then its connection, or for an arrow a connection that uses it. The numeric field
    // that has the focus there is committed first, as such a click commits it; when it refuses its
    // text, nothing is selected and false is given.
    virtual bool Pick(const MapPick& pick) = 0;

    // Commits the numeric field that has the focus in the main window, as the main window's own
    // commands do before they work on the tables; false when it refuses its text, which the main
    // window then shows. A window that works an edit out from the tables calls this first, so that
    // the edit starts from a typed value rather than writing the value as it was over it.
    virtual bool CommitField() = 0;

    // Stores a moved shape as typing its two numbers into the main window's fields and leaving them
    // would; the map must be the selected one, the arrow the shown one.
    virtual void CommitMove(const Move& move) = 0;

    // Opens the Link Maps dialog for map a (which becomes the selected map) and map b (-1: the user
    // chooses it), as Edit > Link Maps... does; applies what it chooses.
    virtual void LinkMaps(int a, int b) = 0;
    // Unlinks maps a and b after asking, as Edit > Unlink Maps... does.
    virtual void UnlinkMaps(int a, int b) = 0;

    // Applies a fix of the Problems list: selects what it names, opens the Link Maps dialog, or makes
    // its edit (asking first when that writes a map file; the tables' part is one step of the history),
    // or says its refusal and scans the map files again.
    virtual void ApplyFix(const ProblemFix& fix) = 0;
    // Completes every half-made link at once, after asking, as one step of the history.
    virtual void FixAllLinks() = 0;
    // Sets the values of lines of the Unsaved Changes list to what they were before (as saved, or as
    // in the file compared with), as one step of the history named what.
    virtual void RevertChanges(const QString& what, const std::vector<ChangeLine>& lines) = 0;
    // Asks for a CC4.EXE or patch file and reads its tables, to compare the open ones with; nothing
    // when the choice was cancelled or the file could not be read (which has been said).
    virtual std::optional<NamedTables> ChooseTablesToCompare() = 0;
};

}  // namespace bw
