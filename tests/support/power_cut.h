// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recording double of the disk under the file layer: it is told every change a save makes under one
// folder and replays what a power cut after any number of those changes could leave on the disk.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fixtures.h"

namespace bw::test {

// What reaches the disk without being flushed, in the worst cases a power cut can show.
enum class CutModel {
    OnlyFlushed,  // nothing: a file's data only after its flush, a folder's names only after its flush
    NamesEarly,   // every rename, creation and removal at once, file data only when flushed
    DataEarly,    // every write at once (the system wrote the pages out early), names only when flushed
};

inline constexpr CutModel kCutModels[] = {CutModel::OnlyFlushed, CutModel::NamesEarly, CutModel::DataEarly};
const char* CutModelName(CutModel model);

using FolderState = std::map<std::string, std::vector<std::uint8_t>>;  // as SnapshotFolder gives

// Installs itself as the file layer's observer for its lifetime. The folder's files as they are when it
// is made are taken as on the disk.
class PowerCutRecorder final : public FileFaults {
  public:
    explicit PowerCutRecorder(std::string folder);
    ~PowerCutRecorder() override;
    PowerCutRecorder(const PowerCutRecorder&) = delete;
    PowerCutRecorder& operator=(const PowerCutRecorder&) = delete;

    InjectedFault FaultFor(FileOp, const std::string&) override { return {}; }
    void Happened(const FileEvent& event) override;

    // The number of changes recorded; a cut can come after 0 to Changes() of them.
    std::size_t Changes() const { return events_.size(); }
    // What the disk holds after a power cut that came after the first `changes` changes.
    FolderState AfterCut(std::size_t changes, CutModel model) const;
    // A line for each change, for a failure's message.
    std::string Describe(std::size_t changes) const;

  private:
    struct Event {
        FileEvent::Kind kind;
        std::string path;  // relative to the folder, as SnapshotFolder names files
        std::string to;
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
        std::vector<std::uint8_t> bytes;
    };
    std::string Relative(const std::string& path) const;

    FileFaults* previous_ = nullptr;
    std::string folder_;
    FolderState start_;
    std::vector<Event> events_;
};

}  // namespace bw::test
