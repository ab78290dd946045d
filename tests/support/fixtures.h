// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers the tests share: fresh folders on disk, whole-file bytes, the demo campaign written where
// a test wants it, and a file layer that fails on command.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "mapfiles/demo_campaign.h"
#include "platform/file_io.h"

namespace bw::test {

// A new, empty folder for the running test under the build tree's fixture root, named after the
// test. Removed and made again on every call.
std::string FreshFolder(const std::string& suffix = "");

std::vector<std::uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Renames a file or folder, also when only the letter case changes: that goes through a name in
// between, because Wine keeps a name's old case when the new one differs from it in case alone.
bool RenameForTest(const std::string& from, const std::string& to);

// Makes the file at path one that the system counts as hidden, and gives its path then: on Unix it
// is renamed to a dot file, on Windows it keeps its name and gets the hidden attribute.
std::string HideFile(const std::string& path);

// Writes the campaign into a fresh folder and gives the folder (with no trailing separator).
std::string WriteCampaignFixture(const Campaign& campaign, const std::string& suffix = "");

// Every file under folder (relative name -> bytes), to prove that nothing on disk changed.
std::map<std::string, std::vector<std::uint8_t>> SnapshotFolder(const std::string& folder);

// Installs itself as the file layer's observer for its lifetime. Fails the failAt-th operation of
// kind op (counted from 1; 0 fails none) as `how` says (before it does anything by default; or a write
// after some bytes, or a flush after its data reached the disk) and counts every operation and every
// byte moved. With a path filter only operations on paths containing it are counted and can fail.
class FileFaultInjector final : public FileFaults {
  public:
    FileFaultInjector();
    FileFaultInjector(FileOp op, int failAt, std::string pathFilter = "",
                      InjectedFault how = {InjectedFault::Kind::Before, 0});
    ~FileFaultInjector() override;
    FileFaultInjector(const FileFaultInjector&) = delete;
    FileFaultInjector& operator=(const FileFaultInjector&) = delete;

    InjectedFault FaultFor(FileOp op, const std::string& path) override;
    void Moved(FileOp op, const std::string& path, std::size_t bytes) override;

    int Count(FileOp op) const;  // operations of that kind attempted
    std::size_t BytesRead() const { return bytesRead_; }
    std::size_t BytesWritten() const { return bytesWritten_; }
    int Reads() const { return reads_; }   // successful reads
    bool Fired() const { return fired_; }  // the failure was injected

  private:
    FileFaults* previous_ = nullptr;
    FileOp op_ = FileOp::Open;
    int failAt_ = 0;
    InjectedFault how_;
    std::string pathFilter_;
    bool fired_ = false;
    std::map<FileOp, int> counts_;
    std::size_t bytesRead_ = 0;
    std::size_t bytesWritten_ = 0;
    int reads_ = 0;
};

}  // namespace bw::test
