// SPDX-License-Identifier: GPL-3.0-or-later
// An executable-sized table image: decoding and encoding are exact inverses, and reading a file that
// is too short for the blocks fails without touching the model. Then the tables are written into an
// executable of the real size while one file operation chosen by the input fails (before it starts,
// part-way, or after it was done): a write that succeeds changes exactly the four blocks and leaves a
// backup of the file as it was; one that fails leaves the file as it was, or says that it may not be
// and names the complete backup.

#include <algorithm>
#include <array>
#include <vector>

#include "fuzz_input.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"

namespace {

using namespace bw;

// Fails the n-th operation of one kind on the executable, as the input says.
class ChosenFault final : public FileFaults {
  public:
    ChosenFault(FileOp op, int n, InjectedFault how)
        : previous_(SetFileFaults(this)), op_(op), n_(n), how_(how) {}
    ~ChosenFault() override { SetFileFaults(previous_); }
    InjectedFault FaultFor(FileOp op, const std::string&) override {
        return op == op_ && ++count_ == n_ ? how_ : InjectedFault{};
    }

  private:
    FileFaults* previous_;
    FileOp op_;
    int n_;
    InjectedFault how_;
    int count_ = 0;
};

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    Result<std::string> content = ReadWholeFile(path);
    if (!content) __builtin_trap();
    return std::vector<std::uint8_t>(content->begin(), content->end());
}

void WriteIntoARealSizedExecutable(const std::uint8_t* data, std::size_t size, const ExeTables& tables) {
    if (size < 4) return;
    const std::string folder = fuzz::ScratchFolder();
    const std::string exe = JoinPath(folder, "CC4.EXE");
    const std::string backup = exe + ".bak";
    std::error_code ec;
    std::filesystem::remove(backup, ec);
    std::filesystem::remove(JoinPath(folder, "CC4.EXE.1.bak"), ec);

    // The input repeated over the whole file, so the bytes around the blocks differ from place to place.
    std::vector<std::uint8_t> original(kMinimumExeSize + (data[0] % 4) * 4096);
    for (std::size_t i = 0; i < original.size(); ++i) original[i] = data[i % size];
    fuzz::WriteWholeFile(exe, original.data(), original.size());

    const FileOp op = kFileOps[data[1] % std::size(kFileOps)];
    const InjectedFault how{static_cast<InjectedFault::Kind>(data[2] % 4),
                            static_cast<std::size_t>(data[3]) * 97};
    Result<SaveReport> written = Error{exe, ""};
    {
        ChosenFault fault(op, 1 + data[2] / 4 % 24, how);
        written = WriteExeTablesTo(exe, tables);
    }
    const std::vector<std::uint8_t> after = ReadAll(exe);
    const bool backedUp = std::filesystem::exists(backup);
    if (backedUp && ReadAll(backup) != original) __builtin_trap();  // a backup is always complete
    if (written.ok()) {
        if (!backedUp) __builtin_trap();
        std::vector<std::uint8_t> expected = original;
        const TablesImage image = EncodeTables(tables);
        for (const TableBlock& block : kTableBlocks) {
            std::copy_n(image.begin() + block.patchOffset, block.size, expected.begin() + block.exeOffset);
        }
        if (after != expected) __builtin_trap();
    } else if (after != original) {
        // Only a failed put-back may leave the file changed, and then the message names the backup.
        const std::string text = written.error().Text();
        if (!backedUp || text.find("putting the file back failed too") == std::string::npos) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bw;
    TablesImage image{};
    std::copy_n(data, std::min<std::size_t>(size, image.size()), image.begin());
    const ExeTables tables = DecodeTables(image);
    if (EncodeTables(tables) != image) __builtin_trap();

    // A short "executable" made of the input: every read of it must fail and change nothing.
    const std::string folder = fuzz::ScratchFolder();
    fuzz::WriteWholeFile(JoinPath(folder, "CC4.EXE"), data, std::min<std::size_t>(size, 4096));
    StrategicData model;
    model.GameFolder = folder;
    model.Hotspots[42].Y = -7;
    if (ReadExeTables(model).ok() || model.Hotspots[42].Y != -7) __builtin_trap();
    if (WriteExeTables(model).ok()) __builtin_trap();

    WriteIntoARealSizedExecutable(data, size, tables);
    return 0;
}
