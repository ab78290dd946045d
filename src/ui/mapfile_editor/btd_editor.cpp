// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mapfile_editor/btd_editor.h"

#include <algorithm>

#include "mapfiles/map_file_names.h"
#include "mapfiles/roster_scan.h"
#include "platform/digits.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "ui/mapfile_editor/map_file_save.h"

namespace bw {

namespace {

// A briefing shows a CR LF pair as a line break. A CR or LF on its own cannot be told from a line
// break once it is in a multi-line field, so it is shown as the symbol for it, which no 8-bit
// character set holds, and turns back into its byte when saved.
constexpr std::string_view kLoneCrSymbol = "\xE2\x90\x8D";  // U+240D
constexpr std::string_view kLoneLfSymbol = "\xE2\x90\x8A";  // U+240A

std::string BriefingFieldText(std::span<const char> field) {
    const std::string text = AnsiToUtf8(TrimAtNull(field));
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            shown += '\n';
            ++i;
        } else if (text[i] == '\r') {
            shown += kLoneCrSymbol;
        } else if (text[i] == '\n') {
            shown += kLoneLfSymbol;
        } else {
            shown += text[i];
        }
    }
    return shown;
}

// The reverse of BriefingFieldText, still UTF-8: "\n" (or "\r\n") becomes CR LF.
std::string BriefingStoredText(std::string_view shown) {
    std::string text;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::string_view rest = shown.substr(i);
        if (rest.starts_with("\r\n")) {
            text += "\r\n";
            ++i;
        } else if (shown[i] == '\n') {
            text += "\r\n";
        } else if (rest.starts_with(kLoneCrSymbol)) {
            text += '\r';
            i += kLoneCrSymbol.size() - 1;
        } else if (rest.starts_with(kLoneLfSymbol)) {
            text += '\n';
            i += kLoneLfSymbol.size() - 1;
        } else {
            text += shown[i];
        }
    }
    return text;
}

// The 8-bit form of a field's text, or the message that says why it cannot be stored.
Result<std::string> StoredForm(const std::string& utf8, std::size_t fieldSize, const std::string& fieldName) {
    Result<std::string> bytes = Utf8ToAnsi(utf8);
    if (!bytes) return Error{"", "The " + fieldName + " cannot be saved: " + bytes.error().reason + "."};
    if (bytes->size() > fieldSize) {
        return Error{"", "The " + fieldName + " cannot be saved: it takes " + std::to_string(bytes->size()) +
                             " bytes, and its field holds " + std::to_string(fieldSize) + "."};
    }
    return bytes;
}

int DestinationPosition(std::uint8_t destination) {
    if (destination == kOffMap) return kOffMapPosition;
    return destination <= kOffMapPosition ? destination : -1;
}

int TypePosition(std::int32_t typeCode) {
    for (std::size_t p = 0; p < kVictoryLocationTypes.size(); ++p) {
        if (kVictoryLocationTypes[p].TypeCode == typeCode) return static_cast<int>(p);
    }
    return 0;
}

}  // namespace

BtdEditor::BtdEditor(ExitLinkTable& exitLinks, Dialogs& dialogs) : exitLinks_(exitLinks), dialogs_(dialogs) {}

Status BtdEditor::LoadBtd(const std::string& gameFolder, int mapIndex, const std::string& selectedEntryText,
                          const std::vector<std::string>& mapListTexts) {
    gameFolder_ = gameFolder;
    mapIndex_ = mapIndex;
    destinationTexts_.clear();
    for (int p = 0; p < kMapCount; ++p) {
        destinationTexts_.push_back(p < static_cast<int>(mapListTexts.size())
                                        ? mapListTexts[static_cast<std::size_t>(p)]
                                        : std::string());
    }
    destinationTexts_.push_back(kOffMapText);

    sourceIndex_ = MapIndexFromItem(selectedEntryText);
    sourceFileName_ = RosterFileName(selectedEntryText);
    locations_ = {};
    texts_ = {};
    loaded_.reset();
    Status loaded;
    const std::string mapsFolder = FindMapsFolder(gameFolder);
    if (!sourceFileName_.empty() && !mapsFolder.empty()) {
        const std::string source = JoinPath(mapsFolder, sourceFileName_);
        if (RegularFileExists(source)) {
            Result<BtdRecords> records = ReadBtdRecords(source);
            if (records) {
                locations_ = records->Locations;
                texts_ = records->Text;
                loaded_ = *records;
            } else {
                loaded = records.error();
            }
        }
    }
    ShowVLs();
    return loaded;
}

std::vector<std::string> BtdEditor::TypeTexts() {
    std::vector<std::string> texts;
    texts.reserve(kVictoryLocationTypes.size());
    for (const VictoryLocationType& type : kVictoryLocationTypes) texts.emplace_back(type.Text);
    return texts;
}

std::string BtdEditor::FileNameText() const { return AnsiToUtf8(TrimAtNull(texts_.BaseFileName)); }
std::string BtdEditor::AlliedBriefText() const { return BriefingFieldText(texts_.AlliedBriefing); }
std::string BtdEditor::AxisBriefText() const { return BriefingFieldText(texts_.AxisBriefing); }

void BtdEditor::ShowVLs() {
    for (std::size_t v = 0; v < locations_.size(); ++v) {
        const VictoryLocation& location = locations_[v];
        slotTexts_[v] =
            location.TypeCode == 0 ? std::string(kUnusedSlotText) : AnsiToUtf8(TrimAtNull(location.Name));
        slotNameProblems_[v].reset();
    }
    SelectVL(0);
}

void BtdEditor::SelectVL(int slot) {
    selected_ = slot;
    VictoryLocation& location = locations_[static_cast<std::size_t>(slot)];
    // The name field is given the list text, and its change stores it back as the name; that
    // happens here whether or not the field's text changes.
    SetVLName(slotTexts_[static_cast<std::size_t>(slot)]);
    const int type = TypePosition(location.TypeCode);
    ChooseVLType(type);
    if (type == 1 && DestinationPosition(location.Destination) >= 0) {
        ChooseVLDest(DestinationPosition(location.Destination));
    }
}

VictoryLocationView BtdEditor::ShownSlot() const {
    const VictoryLocation& location = locations_[static_cast<std::size_t>(selected_)];
    VictoryLocationView view;
    view.name = slotTexts_[static_cast<std::size_t>(selected_)];
    view.tileX = std::to_string(location.TileX);
    view.tileY = std::to_string(location.TileY);
    view.typePosition = TypePosition(location.TypeCode);
    view.destinationEnabled = location.TypeCode == kExitLocationType;
    // A destination the selector has no entry for (44 to 253, 255) shows no item and is kept.
    view.destinationPosition = view.destinationEnabled ? DestinationPosition(location.Destination) : -1;
    return view;
}

void BtdEditor::SetVLName(const std::string& text) {
    const auto slot = static_cast<std::size_t>(selected_);
    slotTexts_[slot] = text;
    Result<std::string> name = StoredForm(text, locations_[slot].Name.size(),
                                          "Name of the victory location in row " + std::to_string(slot + 1));
    if (name) {
        StoreFixedText(*name, locations_[slot].Name);
        slotNameProblems_[slot].reset();
    } else {
        slotNameProblems_[slot] = name.error().reason;
    }
}

bool BtdEditor::CommitTile(const std::string& text, std::uint8_t& tile) {
    if (!IsAllDigits(text, dialogs_)) return false;
    unsigned value = 0;
    for (const char c : text) {
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 255) {
            // Only a file's value can have three digits, and a tile holds 0 to 255.
            dialogs_.Beep();
            return false;
        }
    }
    tile = static_cast<std::uint8_t>(value);
    return true;
}

bool BtdEditor::CommitVLX(const std::string& text) {
    return CommitTile(text, locations_[static_cast<std::size_t>(selected_)].TileX);
}

bool BtdEditor::CommitVLY(const std::string& text) {
    return CommitTile(text, locations_[static_cast<std::size_t>(selected_)].TileY);
}

void BtdEditor::ChooseVLType(int position) {
    VictoryLocation& location = locations_[static_cast<std::size_t>(selected_)];
    if (position != 1) location.Destination = 0;
    location.TypeCode = kVictoryLocationTypes[static_cast<std::size_t>(position)].TypeCode;
}

void BtdEditor::ChooseVLDest(int position) {
    locations_[static_cast<std::size_t>(selected_)].Destination =
        static_cast<std::uint8_t>(position == kOffMapPosition ? kOffMap : position);
}

std::optional<std::string> BtdEditor::NameProblem(const std::string& baseFileName) const {
    // The name is checked as the map file will hold it; one the 8-bit character set cannot hold is
    // refused with the other texts.
    const Result<std::string> stored = Utf8ToAnsi(baseFileName);
    if (std::optional<std::string> reason = stored ? BaseFileNameProblem(*stored) : std::nullopt) {
        return "The Base File Name \"" + baseFileName + "\" cannot be used: " + *reason + ".";
    }
    for (const std::optional<std::string>& problem : slotNameProblems_) {
        if (problem) return *problem;
    }
    return std::nullopt;
}

std::string BtdEditor::SaveQuestion(const std::string& target, bool replacing,
                                    const std::string& oldPath) const {
    std::string question =
        replacing ? "Replace existing " + target + "?" : "Save as the new file " + target + "?";
    if (oldPath.empty()) return question;
    const std::string stays =
        "  The old file " + oldPath + " stays in the Maps folder and will still be listed";
    // The header gets the map's place in the list, which behind a shared or missing index is not the
    // index of the old file, and may be another listed map's.
    const std::string written = ThreeDigits(mapIndex_);
    std::vector<std::string> alsoWritten;  // the other listed files of the index written
    for (int p = 0; p < kMapCount; ++p) {
        const std::string& text = destinationTexts_[static_cast<std::size_t>(p)];  // the map list's texts
        if (MapIndexFromItem(text) == mapIndex_ && RosterFileName(text) != BaseName(target))
            alsoWritten.push_back(text);
    }
    if (sourceIndex_ == mapIndex_ && alsoWritten.size() == 1)  // the old file alone
        return question + stays + ", so two map files will carry the index " + written + ".";
    std::string text = question + stays + ". " + BaseName(target) + " gets the index " + written +
                       ", the map's place in the list";
    if (sourceIndex_ != mapIndex_) text += ", not the old file's " + ThreeDigits(sourceIndex_);
    if (!alsoWritten.empty()) {
        text +=
            "; " + InWords(alsoWritten) + (alsoWritten.size() == 1 ? " has" : " have") + " that index too";
    }
    return text + ".";
}

SaveOutcome BtdEditor::SaveBtd(const std::string& baseFileName, const std::string& alliedBriefing,
                               const std::string& axisBriefing) {
    if (std::optional<std::string> problem = NameProblem(baseFileName)) {
        dialogs_.ShowMessage(*problem);
        return SaveOutcome::Refused;
    }
    BtdTextRecord texts = texts_;
    const struct {
        std::string shown;
        std::span<char> field;
        const char* name;
    } fields[] = {
        {baseFileName, texts.BaseFileName, "Base File Name"},
        {BriefingStoredText(alliedBriefing), texts.AlliedBriefing, "Allied Briefing"},
        {BriefingStoredText(axisBriefing), texts.AxisBriefing, "Axis Briefing"},
    };
    for (const auto& f : fields) {
        Result<std::string> stored = StoredForm(f.shown, f.field.size(), f.name);
        if (!stored) {
            dialogs_.ShowMessage(stored.error().reason);
            return SaveOutcome::Refused;
        }
        StoreFixedText(*stored, f.field);
    }

    // Names in the Maps folder compare without regard to case: "map01" replaces MAP01.BTD rather
    // than writing a second file beside it on a case-sensitive file system.
    std::string mapsFolder = FindMapsFolder(gameFolder_);
    if (mapsFolder.empty()) mapsFolder = JoinPath(gameFolder_, kMapsFolderName);
    const std::string fileName = baseFileName + kMapFileExtension;
    const std::string oldName =
        sourceFileName_.empty() ? std::string() : FindNameIgnoringCase(mapsFolder, sourceFileName_);
    // The name of the file the dialog was opened on, in any case, is that file, even where another
    // file beside it has the name in another case (a case-sensitive disk can hold both).
    const std::string existing = !oldName.empty() && EqualsIgnoringCase(oldName, fileName)
                                     ? oldName
                                     : FindNameIgnoringCase(mapsFolder, fileName);
    const std::string target = JoinPath(mapsFolder, existing.empty() ? fileName : existing);

    // Another program (the command line's link, a second window) may have changed or removed the
    // file the dialog was opened on since: writing the copy read then would undo that change, or make
    // a file of the records alone without the map behind them.
    const bool ownFile = loaded_.has_value() && EqualsIgnoringCase(sourceFileName_, fileName);
    if (ownFile && oldName.empty()) {
        dialogs_.ShowMessage("Error: " + JoinPath(mapsFolder, sourceFileName_) +
                             " is no longer there: it was removed or renamed since the dialog opened. "
                             "Nothing was written.");
        return SaveOutcome::Refused;
    }
    // Anything at the path counts, a folder or any other kind of file too.
    const bool replacing = PathExists(target);
    // A new base name writes a second file; the one the dialog was opened on stays.
    const bool renamed = !oldName.empty() && !EqualsIgnoringCase(oldName, BaseName(target));
    if ((replacing || renamed) &&
        dialogs_.AskYesNo(SaveQuestion(target, replacing, renamed ? JoinPath(mapsFolder, oldName) : "")) ==
            Answer::No) {
        return SaveOutcome::Declined;
    }
    if (ownFile) {  // read again after the question, which may have stood open a while
        const Result<BtdRecords> now = ReadBtdRecords(target);
        if (!now) {
            dialogs_.ShowMessage("Error: " + now.error().Text());
            return SaveOutcome::Refused;
        }
        if (*now != *loaded_) {
            dialogs_.ShowMessage("Error: " + target +
                                 " was changed by another program since the dialog opened. Nothing was "
                                 "written, so that change is kept; Cancel and edit the map again to start "
                                 "from the file as it is now.");
            return SaveOutcome::Refused;
        }
    }
    const MapFileToWrite write{target, static_cast<std::uint8_t>(mapIndex_), locations_, texts};
    const Result<SaveReport> written = SaveMapFiles(std::span(&write, 1), exitLinks_);
    if (!written) {
        dialogs_.ShowMessage("Error: " + written.error().Text());
        return SaveOutcome::Refused;
    }
    if (!written->notices.empty()) dialogs_.ShowMessage("Note: " + written->Notice());
    texts_ = texts;
    if (ownFile) loaded_ = BtdRecords{BtdHeader{kBtdStamp, write.mapIndex}, locations_, texts};
    return SaveOutcome::Saved;
}

}  // namespace bw
