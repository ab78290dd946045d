// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The working copy of one map file's records while the Edit BTD dialog is open, and every operation
// of the dialog that needs no widget: loading, the victory-location edits and saving. The dialog
// binds its controls to it and shows what it reports; tests drive it without a window.
//
// Texts given to and taken from the editor are UTF-8, as widgets show them; a line break in a
// briefing is "\n". What the map file holds is 8-bit text (see platform/text.h).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mapfiles/btd_records.h"
#include "model/strategic_data.h"
#include "platform/dialogs.h"
#include "platform/result.h"

namespace bw {

inline constexpr int kDestinationCount = kMapCount + 1;  // the maps, then "254 OFF MAP"
inline constexpr int kOffMapPosition = kMapCount;        // destination selector position of 254
inline constexpr const char* kOffMapText = "254 OFF MAP";
inline constexpr const char* kUnusedSlotText = "UNUSED";
// What the dialog's fields let the user type; text loaded from a file may be longer.
inline constexpr int kBaseFileNameTypingLimit = 8;
inline constexpr int kBriefingTypingLimit = 4095;  // bytes, a line break counting two
inline constexpr int kVictoryLocationNameTypingLimit = 19;
inline constexpr int kTileTypingLimit = 2;

// What the controls of the selected victory location show.
struct VictoryLocationView {
    std::string name;              // name field
    std::string tileX;             // Tile X field
    std::string tileY;             // Tile Y field
    int typePosition = 0;          // type selector, 0 to 3
    int destinationPosition = -1;  // destination selector, 0 to 43; -1 shows no item
    bool destinationEnabled = false;
};

enum class SaveOutcome {
    Saved,     // the file is written and the exit links follow it; the dialog closes
    Declined,  // the user answered No to the replace question; nothing changed
    Refused,   // a message said why nothing was written; the dialog stays open with every edit
};

class BtdEditor {
  public:
    // exitLinks is the table whose row of the map SaveBtd updates; dialogs shows the questions,
    // the messages and the beep.
    BtdEditor(ExitLinkTable& exitLinks, Dialogs& dialogs);

    // Fills the working copy for one opening of the dialog. mapIndex is the selected position of
    // the main map list, selectedEntryText its text ("NNN name.btd"), mapListTexts every text of
    // that list (they name the destinations). The file is gameFolder's Maps folder + the entry's
    // name; a missing file, or an entry without a name, gives a blank working copy. A file shorter
    // than the records loads with the missing bytes as zeros. Ends with ShowVLs.
    // A file that exists but cannot be read is an error, and the working copy is left blank.
    Status LoadBtd(const std::string& gameFolder, int mapIndex, const std::string& selectedEntryText,
                   const std::vector<std::string>& mapListTexts);

    // The texts of the type selector, positions 0 to 3.
    static std::vector<std::string> TypeTexts();
    // The 44 texts of the destination selector.
    const std::vector<std::string>& DestinationTexts() const { return destinationTexts_; }

    // What LoadBtd puts into the base file name and briefing fields.
    std::string FileNameText() const;
    std::string AlliedBriefText() const;
    std::string AxisBriefText() const;

    // Rebuilds the slot list (a slot's name, or "UNUSED" for a free slot) and selects slot 0.
    void ShowVLs();
    const std::array<std::string, kVictoryLocationCount>& SlotTexts() const { return slotTexts_; }
    int SelectedSlot() const { return selected_; }

    // Makes slot the selected one and normalises it as showing it does: its name becomes its list
    // text, its type code one of the table (any other becomes 0), a slot that is not an exit gets
    // destination 0, and an exit's destination 43 becomes 254. ShownSlot() then tells the controls.
    void SelectVL(int slot);
    VictoryLocationView ShownSlot() const;

    // Stores the name field's text into the selected slot and its list text. A character the 8-bit
    // character set cannot hold is kept in the list text and refused when saving.
    void SetVLName(const std::string& text);
    // Stores a tile coordinate typed into the selected slot. A text that is not all digits (or whose
    // value exceeds 255) stores nothing, beeps and gives false: the field must keep the focus.
    bool CommitVLX(const std::string& text);
    bool CommitVLY(const std::string& text);
    // Type selector position 0 to 3: stores its type code; a slot that is not an exit gets
    // destination 0. The destination selector is enabled for an exit only (see ShownSlot()).
    void ChooseVLType(int position);
    // Destination selector position 0 to 43: stores that map, or 254 for the last entry.
    void ChooseVLDest(int position);

    // Writes the working copy with the given field texts into the Maps folder file named by
    // baseFileName + ".btd" (an existing file of that name in any letter case is the one
    // replaced, after the question "Replace existing <path>?"), then sets the map's exit-link row
    // from the working slots. Refuses, with a message and nothing written, a base file name that
    // could not name a file in the Maps folder, a text the 8-bit character set cannot hold, a save
    // into the file the editor was loaded from when another program has removed it or changed its
    // records since, and a failed write ("Error: " and the reason).
    SaveOutcome SaveBtd(const std::string& baseFileName, const std::string& alliedBriefing,
                        const std::string& axisBriefing);

    // The working records, for tests and for what the dialog needs to know.
    const VictoryLocations& Locations() const { return locations_; }
    const BtdTextRecord& Texts() const { return texts_; }
    int MapIndex() const { return mapIndex_; }
    const std::string& SourceFileName() const { return sourceFileName_; }

  private:
    bool CommitTile(const std::string& text, std::uint8_t& tile);
    // The question before writing target; oldPath is the path of the file the dialog was opened on
    // when a new base name leaves it beside target, else "".
    std::string SaveQuestion(const std::string& target, bool replacing, const std::string& oldPath) const;
    // The first problem that keeps the texts from being saved, as the message to show.
    std::optional<std::string> NameProblem(const std::string& baseFileName) const;

    ExitLinkTable& exitLinks_;
    Dialogs& dialogs_;
    std::string gameFolder_;
    int mapIndex_ = 0;
    int sourceIndex_ = -1;  // the index the selected entry gives its file
    std::string sourceFileName_;
    std::optional<BtdRecords> loaded_;  // the records of the file as read, when there was one
    VictoryLocations locations_{};
    BtdTextRecord texts_{};
    std::vector<std::string> destinationTexts_;
    std::array<std::string, kVictoryLocationCount> slotTexts_;
    // Why a slot's list text could not be stored as its name; refused at save.
    std::array<std::optional<std::string>, kVictoryLocationCount> slotNameProblems_;
    int selected_ = 0;
};

}  // namespace bw
