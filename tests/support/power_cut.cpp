// SPDX-License-Identifier: GPL-3.0-or-later
#include "power_cut.h"

#include <algorithm>

namespace bw::test {

// Records the changes made to files and replays them on a model of a disk. The recorder takes a
// snapshot of its folder when made, and Happened then appends each change in the order it is told.
// AfterCut starts again from the snapshot on each call and keeps two views, what the program sees
// and what the disk holds, of which it returns the second. The model decides only which changes
// reach the disk's view without a flush. Replaying alters no member, so one recording serves for
// any cut and model.
const char* CutModelName(CutModel model) {
    switch (model) {
        case CutModel::OnlyFlushed:
            return "only flushed changes on the disk";
        case CutModel::NamesEarly:
            return "names on the disk before their data";
        case CutModel::DataEarly:
            return "data on the disk before the names";
    }
    return "";
}

// Members are initialised in the order the class declares them, so the snapshot reads folder_
// after the path has been moved into it.
PowerCutRecorder::PowerCutRecorder(std::string folder)
    : previous_(SetFileFaults(this)), folder_(std::move(folder)), start_(SnapshotFolder(folder_)) {}

// Puts back the observer that was replaced, so nested recorders must end in the reverse order of
// their making.
PowerCutRecorder::~PowerCutRecorder() { SetFileFaults(previous_); }

std::string PowerCutRecorder::Relative(const std::string& path) const {
    if (path == folder_) return "";
    if (path.size() > folder_.size() && path.compare(0, folder_.size(), folder_) == 0) {
        return path.substr(folder_.size() + 1);
    }
    return path;  // outside the folder: kept by its own name, never part of a state compared
}

void PowerCutRecorder::Happened(const FileEvent& event) {
    // The bytes are copied into the record, so a later replay does not depend on the writer's
    // buffer.
    events_.push_back(Event{event.kind, Relative(event.path), Relative(event.to), event.offset, event.size,
                            std::vector<std::uint8_t>(event.bytes.begin(), event.bytes.end())});
}

namespace {

using Bytes = std::vector<std::uint8_t>;

// Files as inodes: names lead to them, and each has the content the program sees and the content the
// disk holds.
struct Disk {
    std::map<std::string, int> names;        // what the program sees
    std::map<std::string, int> storedNames;  // what the disk holds
    // Content is kept by id, not by name, so a rename moves no data and both views can lead to the
    // same file.
    std::map<int, Bytes> content;
    std::map<int, Bytes> storedContent;
    // Ids are not used again: a name the disk still holds for a removed file keeps leading to the
    // old content.
    int next = 0;

    int Add(const std::string& name, const Bytes& bytes) {
        const int id = next++;
        names[name] = storedNames[name] = id;
        content[id] = storedContent[id] = bytes;
        return id;
    }
};

void Write(Bytes& file, std::uint64_t offset, const Bytes& bytes) {
    // Growing fills any gap with zeros: 4 bytes written at offset 10 of a 6-byte file make it 14
    // bytes long, with 6 to 9 zero. A write within the file keeps its length.
    if (file.size() < offset + bytes.size()) file.resize(offset + bytes.size());
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace

FolderState PowerCutRecorder::AfterCut(std::size_t changes, CutModel model) const {
    const bool namesEarly = model == CutModel::NamesEarly;
    const bool dataEarly = model == CutModel::DataEarly;
    Disk disk;
    for (const auto& [name, bytes] : start_) disk.Add(name, bytes);
    for (std::size_t i = 0; i < changes && i < events_.size(); ++i) {
        const Event& e = events_[i];
        switch (e.kind) {
            case FileEvent::Kind::Created: {
                // A new id even for a name the disk already holds, so the old file stays there
                // untouched until the new name is stored.
                const int id = disk.next++;
                disk.names[e.path] = id;
                disk.content[id] = disk.storedContent[id] = {};
                if (namesEarly) disk.storedNames[e.path] = id;
                break;
            }
            case FileEvent::Kind::Wrote: {
                // at() throws for a name the program's view lacks, so a change to an unknown file
                // stops the replay instead of inventing one.
                const int id = disk.names.at(e.path);
                Write(disk.content[id], e.offset, e.bytes);
                if (dataEarly) Write(disk.storedContent[id], e.offset, e.bytes);
                break;
            }
            case FileEvent::Kind::Truncated: {
                const int id = disk.names.at(e.path);
                disk.content[id].resize(e.size);
                if (dataEarly) disk.storedContent[id].resize(e.size);
                break;
            }
            case FileEvent::Kind::Synced: {
                const int id = disk.names.at(e.path);
                // Stores the data but not the name: a new file that is flushed while its folder is
                // not is still missing under OnlyFlushed.
                disk.storedContent[id] = disk.content[id];
                break;
            }
            case FileEvent::Kind::Renamed: {
                const int id = disk.names.at(e.path);
                disk.names.erase(e.path);
                // Takes over a name already in use. If "a.tmp" is renamed to "a", the disk's "a"
                // keeps its old content until the folder is flushed; under NamesEarly it leads to
                // the new file at once, which is empty if its data was never flushed.
                disk.names[e.to] = id;
                if (namesEarly) {
                    disk.storedNames.erase(e.path);
                    disk.storedNames[e.to] = id;
                }
                break;
            }
            case FileEvent::Kind::Removed:
                disk.names.erase(e.path);
                if (namesEarly) disk.storedNames.erase(e.path);
                break;
            case FileEvent::Kind::FolderSynced: {
                const auto inFolder = [&](const std::string& name) { return ParentFolder(name) == e.path; };
                // Dropping the folder's stored names first makes removals and renames away from it
                // lasting; the loop then stores the names the program sees there. After a rename
                // between folders, flushing only the target leaves both names on the disk, leading
                // to one file.
                std::erase_if(disk.storedNames, [&](const auto& entry) { return inFolder(entry.first); });
                for (const auto& [name, id] : disk.names) {
                    if (inFolder(name)) disk.storedNames[name] = id;
                }
                break;
            }
        }
    }
    FolderState state;
    // Only stored names count, so flushed data that no stored name leads to is left out.
    for (const auto& [name, id] : disk.storedNames) state[name] = disk.storedContent[id];
    return state;
}

namespace {

const char* KindName(FileEvent::Kind kind) {
    switch (kind) {
        case FileEvent::Kind::Created:
            return "create";
        case FileEvent::Kind::Wrote:
            return "write";
        case FileEvent::Kind::Truncated:
            return "set length";
        case FileEvent::Kind::Synced:
            return "flush";
        case FileEvent::Kind::Renamed:
            return "rename";
        case FileEvent::Kind::Removed:
            return "remove";
        case FileEvent::Kind::FolderSynced:
            return "flush folder";
    }
    return "";
}

}  // namespace

std::string PowerCutRecorder::Describe(std::size_t changes) const {
    std::string lines;
    // Has the same bounds as the replay in AfterCut, so the lines are exactly the changes that
    // came before the cut, and a count beyond the recording gives them all.
    for (std::size_t i = 0; i < changes && i < events_.size(); ++i) {
        const Event& e = events_[i];
        lines += std::string(KindName(e.kind)) + " " + e.path;
        if (e.kind == FileEvent::Kind::Renamed) lines += " -> " + e.to;
        if (e.kind == FileEvent::Kind::Wrote) {
            lines += " " + std::to_string(e.bytes.size()) + " bytes at " + std::to_string(e.offset);
        }
        lines += "\n";
    }
    return lines;
}

}  // namespace bw::test
