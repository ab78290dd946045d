// SPDX-License-Identifier: GPL-3.0-or-later
// The map file editor: any map file loaded, then a script of edits taken from the input, then a save
// under a name from the input. Nothing may crash, and a save reported as done must have written a
// file that reads back as the working copy.

#include <filesystem>
#include <optional>

#include "fuzz_input.h"
#include "mapfiles/btd_records.h"
#include "platform/dialogs.h"
#include "platform/file_io.h"
#include "ui/mapfile_editor/btd_editor.h"

namespace {

// Answers Yes to every question and keeps quiet otherwise.
class AgreeingDialogs final : public bw::Dialogs {
  public:
    void ShowMessage(const std::string&) override {}
    bw::Answer AskYesNo(const std::string&) override { return bw::Answer::Yes; }
    void Beep() override {}
    std::optional<bw::ChosenFile> ChooseFileToOpen(const bw::FileDialogSettings&) override {
        return std::nullopt;
    }
    std::optional<bw::ChosenFile> ChooseFileToSave(const bw::FileDialogSettings&) override {
        return std::nullopt;
    }
    // A request to end the program counts as a finding.
    void EndProgram() override { __builtin_trap(); }
};

// A cursor over the input. Past the end it yields zeros, so a script that runs out still has
// defined values.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t Byte() { return at < size ? data[at++] : 0; }
    std::string Text(std::size_t most) {
        std::string text;
        // The remainder is taken by most + 1 so that the full length can occur: with most 24, a
        // length byte of 30 asks for 5 characters.
        const std::size_t n = std::min<std::size_t>(Byte() % (most + 1), size - std::min(at, size));
        for (std::size_t i = 0; i < n; ++i) text += static_cast<char>(Byte());
        return text;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bw;
    const std::string game = JoinPath(fuzz::ScratchFolder(), "game");
    // The scratch folder lasts as long as the process, so files saved for an earlier input would
    // otherwise still be found here.
    std::filesystem::remove_all(game);
    const std::string maps = JoinPath(game, "Maps");
    std::filesystem::create_directories(maps);
    Reader in{data, size};
    // The first 8600 bytes at most become the map file and the rest is the script: an input of
    // 9000 bytes leaves 400 for edits. A shorter input is all file, and no edit is made.
    const std::size_t fileSize = std::min<std::size_t>(size, 8600);
    fuzz::WriteWholeFile(JoinPath(maps, "Map.btd"), data, fileSize);
    in.at = fileSize;

    ExitLinkTable links;
    AgreeingDialogs dialogs;
    BtdEditor editor(links, dialogs);
    const std::vector<std::string> list = {"000 Map.btd", "001 Other.btd"};
    // A load that is refused is an acceptable result and ends this input.
    if (!editor.LoadBtd(game, in.Byte() % 2, list[0], list).ok()) return 0;
    // The script stops after 16 edits or when the input is used up.
    for (int step = 0; step < 16 && in.at < size; ++step) {
        switch (in.Byte() % 7) {
            case 0:
                editor.SelectVL(in.Byte() % kVictoryLocationCount);
                break;
            case 1:
                editor.SetVLName(in.Text(24));
                break;
            case 2:
                // Any bytes may come here, not just digits, so the editor also meets coordinates
                // that are not numbers.
                editor.CommitVLX(in.Text(4));
                break;
            case 3:
                editor.CommitVLY(in.Text(4));
                break;
            case 4:
                editor.ChooseVLType(in.Byte() % 4);
                break;
            case 5:
                editor.ChooseVLDest(in.Byte() % kDestinationCount);
                break;
            default:
                editor.ShowVLs();
                break;
        }
    }
    // Read in separate statements because the order in which call arguments are evaluated is not
    // fixed; the same input must always give the same three texts.
    const std::string name = in.Text(10);
    const std::string allied = in.Text(64);
    const std::string axis = in.Text(64);
    if (editor.SaveBtd(name, allied, axis) == SaveOutcome::Saved) {
        // The search ignores case, so a file stored in a different case than the name asked for
        // still counts as written.
        const std::string written = FindNameIgnoringCase(maps, name + ".btd");
        if (written.empty()) __builtin_trap();
        Result<BtdRecords> back = ReadBtdRecords(JoinPath(maps, written));
        if (!back.ok() || !(back->Locations == editor.Locations()) || !(back->Text == editor.Texts()))
            __builtin_trap();
        // After a save, the shared link table must hold, for every victory location of this map,
        // the exit link that its saved record gives.
        for (int v = 0; v < kVictoryLocationCount; ++v) {
            if (links(editor.MapIndex(), v) != ExitLinkOf(editor.Locations()[static_cast<std::size_t>(v)]))
                __builtin_trap();
        }
    }
    return 0;
}
