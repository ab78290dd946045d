// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_io.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "platform/file_io_system.h"
#include "platform/text.h"

namespace bw {
namespace fs = std::filesystem;

namespace {

// Reads, writes, replaces and backs up files, turning system failures into errors with a path and
// a reason. Opening, reading, writing, flushing and renaming ask the fault seam held here first,
// then call the os layer, then report what happened. A whole-file save writes a temporary file
// beside the target, flushes it, renames it over the target and flushes the folder. An in-place
// save makes sure of a backup, keeps the old bytes of its blocks, writes, and puts them back on
// failure. The pointer is shared by all of this and is null when no seam is set.
FileFaults* g_faults = nullptr;

// A simulated failure also sets errno, because CreateTemporary and WriteTemporaryBeside decide by
// it just as after a real one: EEXIST leads to another name, EACCES to the message about the
// folder.
InjectedFault FaultFor(FileOp op, const std::string& path) {
    const InjectedFault fault = g_faults ? g_faults->FaultFor(op, path) : InjectedFault{};
    if (fault.kind == InjectedFault::Kind::Before && fault.error != 0) errno = fault.error;
    return fault;
}

bool FailsBefore(const InjectedFault& fault) { return fault.kind == InjectedFault::Kind::Before; }

Error InjectedError(FileOp op, const std::string& path) {
    return Error{path, std::string("could not ") + FileOpName(op) + " the file (simulated failure)"};
}

// err comes in as a value because building the strings here may itself change errno.
Error ErrnoError(const std::string& path, const char* what, int err) {
    return Error{path, std::string(what) + ": " + os::ErrnoReason(err)};
}

void ReportMoved(FileOp op, const std::string& path, std::size_t bytes) {
    if (g_faults) g_faults->Moved(op, path, bytes);
}

// Called once the system has done its part, so a listener learns what really reached the file,
// even when the operation goes on to return an error.
void Report(FileEvent::Kind kind, const std::string& path, const std::string& to = "",
            std::uint64_t offset = 0, std::uint64_t size = 0, std::span<const std::uint8_t> bytes = {}) {
    if (g_faults) g_faults->Happened(FileEvent{kind, path, to, offset, size, bytes});
}

using os::FsPath;

Error NotRegular(const std::string& path, const char* kind) {
    return Error{path, std::string("it is not a regular file but ") + kind};
}

}  // namespace

const char* FileOpName(FileOp op) {
    switch (op) {
        case FileOp::Open:
            return "open";
        case FileOp::Read:
            return "read";
        case FileOp::Write:
            return "write";
        case FileOp::Flush:
            return "flush";
        case FileOp::Close:
            return "close";
        case FileOp::Rename:
            return "rename";
        case FileOp::Remove:
            return "remove";
        case FileOp::List:
            return "list";
        case FileOp::Truncate:
            return "truncate";
        case FileOp::FlushFolder:
            return "flush folder";
    }
    // Reached only by a value that is none of the cases above; the switch has no default, so that
    // a compiler can warn of an enumerator left out.
    return "use";
}

// Sets the seam, or takes it away when faults is null, and gives the previous one so that the
// caller can put it back. The object is not owned and must live until it is replaced here.
FileFaults* SetFileFaults(FileFaults* faults) {
    FileFaults* previous = g_faults;
    g_faults = faults;
    return previous;
}

Result<File> File::Open(const std::string& path, Mode mode) {
    if (FailsBefore(FaultFor(FileOp::Open, path))) return InjectedError(FileOp::Open, path);
    // Where opening a device would already act on it, a look by path first; the descriptor's own type
    // decides.
    if (mode != Mode::Create) {
        if (const char* kind = os::NonRegularKindBeforeOpening(path)) return NotRegular(path, kind);
    }
    const int fd = os::OpenDescriptor(path, mode);
    if (fd < 0) {
        // Some opens of a folder fail with EISDIR at once and never reach the type check below;
        // the user gets the same kind of message either way.
        if (errno == EISDIR) return NotRegular(path, "a folder");
        return ErrnoError(path, "could not open the file", errno);
    }
    if (const char* kind = os::NonRegularKind(fd)) {
        // No File owns the descriptor yet, so without this line it would stay open.
        os::CloseDescriptor(fd);
        return NotRegular(path, kind);
    }
    if (mode == Mode::Create) Report(FileEvent::Kind::Created, path);
    return File(fd, path, path);
}

// subject is the file the new one is made for. Faults are asked about subject, while events and
// real failures carry path, so a fault set for a save's target also strikes its temporary file,
// whose random name cannot be known beforehand.
Result<File> File::CreateNew(const std::string& path, const std::string& subject) {
    if (FailsBefore(FaultFor(FileOp::Open, subject))) return InjectedError(FileOp::Open, subject);
    const int fd = os::CreateNewDescriptor(path);
    if (fd < 0) return ErrnoError(path, "could not create the file", errno);
    Report(FileEvent::Kind::Created, path);
    return File(fd, path, subject);
}

File::File(File&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), subject_(std::move(other.subject_)) {
    // The destructor and Close take -1 as nothing to close; without it two objects would close the
    // same descriptor.
    other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
    // Without this test a self-assignment would close its own descriptor and then go on with the
    // dead number.
    if (this != &other) {
        if (fd_ >= 0) os::CloseDescriptor(fd_);
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        subject_ = std::move(other.subject_);
        other.fd_ = -1;
    }
    return *this;
}

File::~File() {
    // A failure to close cannot be reported from here, so code that writes calls Close itself and
    // checks the result. This serves the early returns.
    if (fd_ >= 0) os::CloseDescriptor(fd_);
}

// Loops because one transfer may bring fewer bytes than asked for. A result below out.size()
// therefore means the end of the file, not a failure: 10 bytes wanted at offset 96 of a 100-byte
// file give 4.
Result<std::size_t> File::ReadUpTo(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (FailsBefore(FaultFor(FileOp::Read, subject_))) return InjectedError(FileOp::Read, path_);
    std::size_t got = 0;
    while (got < out.size()) {
        const long long n = os::TransferAt(fd_, offset + got, out.data() + got, out.size() - got, false);
        if (n < 0) return ErrnoError(path_, "could not read", errno);
        if (n == 0) break;  // end of file
        got += static_cast<std::size_t>(n);
    }
    ReportMoved(FileOp::Read, path_, got);
    return got;
}

Status File::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    Result<std::size_t> got = ReadUpTo(offset, out);
    if (!got) return got.error();
    // Here the end of the file is an error. The bytes that were there have been put into out all
    // the same.
    if (*got < out.size()) {
        return Error{path_, "the file is too short: " + std::to_string(out.size()) + " bytes at offset " +
                                std::to_string(offset) + " are needed"};
    }
    return {};
}

// Writes all of data or fails, but a failure can leave the first part of it in the file. Callers
// that change a file in place must be ready to put the old bytes back.
Status File::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) {
    const InjectedFault fault = FaultFor(FileOp::Write, subject_);
    if (FailsBefore(fault)) return InjectedError(FileOp::Write, path_);
    // A simulated full disk takes the first bytes and then refuses the rest.
    const bool partial = fault.kind == InjectedFault::Kind::Partial;
    // With a partial fault of 3 bytes and 10 bytes of data, three are written and reported, then
    // the call fails with ENOSPC. A fault of 20 bytes writes all ten and still fails.
    const std::size_t wanted = partial ? std::min(fault.bytes, data.size()) : data.size();
    std::size_t put = 0;
    Status outcome;
    while (put < wanted) {
        // TransferAt has one pointer type for both directions, hence the cast; with true as the
        // last argument the bytes are only the source.
        auto* from = const_cast<std::uint8_t*>(data.data() + put);
        const long long n = os::TransferAt(fd_, offset + put, from, wanted - put, true);
        if (n <= 0) {
            // A transfer of 0 bytes leaves no error number and would keep the loop going for ever,
            // so it counts as a full disk.
            outcome = ErrnoError(path_, "could not write", n < 0 ? errno : ENOSPC);
            break;
        }
        put += static_cast<std::size_t>(n);
    }
    // Reported ahead of the error return, since these bytes are in the file even when the write as
    // a whole failed.
    if (put > 0) Report(FileEvent::Kind::Wrote, path_, "", offset, 0, data.first(put));
    if (!outcome.ok()) return outcome;
    if (partial) return ErrnoError(path_, "could not write", ENOSPC);
    ReportMoved(FileOp::Write, path_, put);
    return {};
}

// Used in both directions: CopyChunks gives a copy its full length with it, and RestoreBlocks cuts
// off what a failed save added.
Status File::Truncate(std::uint64_t size) {
    if (FailsBefore(FaultFor(FileOp::Truncate, subject_))) return InjectedError(FileOp::Truncate, path_);
    if (os::TruncateDescriptor(fd_, size) != 0)
        return ErrnoError(path_, "could not set the file's length", errno);
    Report(FileEvent::Kind::Truncated, path_, "", 0, size);
    return {};
}

Status File::Flush() {
    const InjectedFault fault = FaultFor(FileOp::Flush, subject_);
    if (FailsBefore(fault)) return InjectedError(FileOp::Flush, path_);
    if (os::SyncDescriptor(fd_) != 0) return ErrnoError(path_, "could not write to the disk", errno);
    Report(FileEvent::Kind::Synced, path_);
    // The flush has really been done at this point; an After fault is a failure reported although
    // the work took place.
    if (fault.kind == InjectedFault::Kind::After) return InjectedError(FileOp::Flush, path_);
    return {};
}

Status File::Close() {
    const int fd = fd_;
    // Given up before the close, whatever its outcome: the number of a closed descriptor may soon
    // belong to another file, so closing twice could hit that one. A second Close does nothing and
    // succeeds, which the error paths below count on.
    fd_ = -1;
    if (fd < 0) return {};
    const InjectedFault fault = FaultFor(FileOp::Close, subject_);
    if (fault.kind != InjectedFault::Kind::None) {
        // Even a simulated failure closes the descriptor, so that nothing stays open and the file
        // can be removed afterwards.
        os::CloseDescriptor(fd);
        return InjectedError(FileOp::Close, path_);
    }
    if (os::CloseDescriptor(fd) != 0) return ErrnoError(path_, "could not close", errno);
    return {};
}

Result<std::uint64_t> File::Size() {
    std::uint64_t size = 0;
    if (os::DescriptorSize(fd_, size) != 0) return ErrnoError(path_, "could not tell the file's size", errno);
    return size;
}

// An empty folder would give a path at the root, such as "/name", so a caller whose folder may be
// empty has to test for that and use the name alone, as CreateTemporary does.
std::string JoinPath(const std::string& folder, const std::string& name) {
    const bool endsInSeparator = !folder.empty() && (folder.back() == kPathSeparator ||
                                                     (kPathSeparator == '\\' && folder.back() == '/'));
    return endsInSeparator ? folder + name : folder + kPathSeparator + name;
}

// "/a/b" gives "/a", "/a" gives "/", and a bare "b" gives an empty string, which the save code
// takes as the current folder.
std::string ParentFolder(const std::string& path) {
    const auto cut = path.find_last_of(kPathSeparator == '/' ? "/" : "\\/");
    if (cut == std::string::npos) return {};
    // A root keeps its separator: "/" alone (on Windows "\" too), or after a drive letter ("C:\" or "C:/").
    const bool root = cut == 0 || (kPathSeparator == '\\' && cut == 2 && path[1] == ':');
    return path.substr(0, root ? cut + 1 : cut);
}

// A path that ends in a separator gives an empty name.
std::string BaseName(const std::string& path) {
    const auto cut = path.find_last_of(kPathSeparator == '/' ? "/" : "\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Works without the fault seam, which ListFolder adds in front of it. RemoveAbandonedTemporaries
// calls this one directly, so a simulated listing failure does not touch its cleaning up.
Result<std::vector<FolderEntry>> os::ListEntries(const std::string& folder, NameFilter wanted) {
    std::vector<FolderEntry> entries;
    const Status listed = VisitEntries(folder, wanted, [&entries](const FolderEntryView& entry) {
        entries.push_back(
            FolderEntry{std::string(entry.name), entry.regularFile, entry.hidden, entry.folder});
    });
    if (!listed) return listed.error();
    return entries;
}

Result<std::vector<FolderEntry>> ListFolder(const std::string& folder, NameFilter wanted) {
    if (FailsBefore(FaultFor(FileOp::List, folder))) return InjectedError(FileOp::List, folder);
    return os::ListEntries(folder, wanted);
}

Status VisitFolder(const std::string& folder, NameFilter wanted, const FolderVisitor& visit) {
    if (FailsBefore(FaultFor(FileOp::List, folder))) return InjectedError(FileOp::List, folder);
    return os::VisitEntries(folder, wanted, visit);
}

// A hidden file counts as absent here, unlike in PathExists. A link is followed to what it names,
// and a look that fails gives false.
bool RegularFileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(FsPath(path), ec) && !os::IsHiddenFile(path);
}

bool SameFile(const std::string& a, const std::string& b) { return os::SameFile(a, b); }

std::optional<std::uint64_t> RegularFileSize(const std::string& path) {
    std::error_code ec;
    const fs::path p = FsPath(path);
    if (!fs::is_regular_file(p, ec)) return std::nullopt;
    const std::uintmax_t size = fs::file_size(p, ec);
    // Tested again because the file can vanish between the two looks, and file_size then gives no
    // usable number.
    if (ec) return std::nullopt;
    return size;
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(FsPath(path), ec);
}

// Looks at the name itself and does not follow a link, so a link whose target is gone still counts
// as something being there.
bool PathExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(FsPath(path), ec));
}

namespace {

// The folder flush that makes a rename durable; the rename is reported as done before it.
Status SyncFolderOf(const std::string& path, const std::string& subject) {
    const std::string folder = ParentFolder(path);
    const InjectedFault fault = FaultFor(FileOp::FlushFolder, subject);
    if (FailsBefore(fault)) return InjectedError(FileOp::FlushFolder, folder);
    if (os::SyncFolder(folder) != 0)
        return ErrnoError(folder, "could not write the folder to the disk", errno);
    Report(FileEvent::Kind::FolderSynced, folder);
    if (fault.kind == InjectedFault::Kind::After) return InjectedError(FileOp::FlushFolder, folder);
    return {};
}

// Renames from to to, replacing or not, with the fault seam asked about subject; a held temporary
// file is renamed through its hold.
Status Rename(const std::string& from, const std::string& to, const std::string& subject, bool replace,
              os::TemporaryHold hold = os::kNoHold) {
    if (FailsBefore(FaultFor(FileOp::Rename, subject))) return InjectedError(FileOp::Rename, to);
    const int renamed = os::RenameHeld(hold, from, to, replace);
    if (renamed != 0)
        return ErrnoError(to, replace ? "could not replace the file" : "could not name the file", errno);
    Report(FileEvent::Kind::Renamed, from, to);
    // The new name already stands here: an error from this step means that the rename may not be
    // durable, not that it did not happen.
    return SyncFolderOf(to, subject);
}

}  // namespace

Status RenameFile(const std::string& from, const std::string& to) { return Rename(from, to, to, true); }

Status RemoveFile(const std::string& path) {
    if (FailsBefore(FaultFor(FileOp::Remove, path))) return InjectedError(FileOp::Remove, path);
    std::error_code ec;
    // Finding nothing at path is no error to fs::remove, so removing a missing file succeeds.
    fs::remove(FsPath(path), ec);
    if (ec) return Error{path, "could not remove the file: " + ec.message()};
    Report(FileEvent::Kind::Removed, path);
    return {};
}

namespace {

// ".bw-" + twelve letters or digits + ".tmp": 20 bytes whatever the target's name, so that a target
// with a name as long as the file system allows can still be saved.
constexpr std::string_view kTemporaryPrefix = ".bw-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kTemporaryRandomLength = 12;

std::string RandomTemporaryName() {
    static constexpr char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    static std::mt19937_64 generator{std::random_device{}()};
    // sizeof counts the closing NUL too: 37 bytes for 36 characters, so the highest index is 35,
    // the letter z.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string name(kTemporaryPrefix);
    for (std::size_t i = 0; i < kTemporaryRandomLength; ++i) name += kAlphabet[pick(generator)];
    return name + std::string(kTemporarySuffix);
}

// A save's temporary file, held from its creation until it has been renamed into place or removed:
// while it is held, a save in the same folder (in this program or another) leaves it alone, closed or
// not.
class TemporaryFile {
  public:
    // The hold is taken through the descriptor, so file must still be open. Closing file remains
    // the caller's business.
    explicit TemporaryFile(const File& file)
        : path_(file.path()), hold_(os::HoldTemporary(file.descriptor())) {}
    // The source is left with kNoHold, so that one hold is released by one object when a
    // TemporaryFile is returned inside a Result.
    TemporaryFile(TemporaryFile&& other) noexcept
        : path_(std::move(other.path_)), hold_(std::exchange(other.hold_, os::kNoHold)) {}
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    // Ends the hold but deletes nothing: after a successful rename the file has to stay. A failed
    // save calls Remove itself.
    ~TemporaryFile() { os::ReleaseTemporary(hold_); }

    const std::string& path() const { return path_; }
    os::TemporaryHold hold() const { return hold_; }

    // Removes the file, once closed (Windows removes no file that is open or held).
    void Remove() {
        // The exchange leaves kNoHold behind, so the destructor does not release the same hold
        // again. An error of the removal is dropped, as the caller already has a failure of its
        // own to report.
        os::ReleaseTemporary(std::exchange(hold_, os::kNoHold));
        std::error_code ec;
        fs::remove(FsPath(path_), ec);
    }

  private:
    std::string path_;
    os::TemporaryHold hold_;
};

// A temporary file in folder, new and of a name nobody else uses; subject is the file it is for.
Result<File> CreateTemporary(const std::string& folder, const std::string& subject) {
    for (int attempt = 0;; ++attempt) {
        const std::string name = RandomTemporaryName();
        Result<File> file = File::CreateNew(folder.empty() ? name : JoinPath(folder, name), subject);
        // Only a name already taken leads to another try, nine at most (attempts 0 to 8). Callers
        // read errno after a failure, so nothing that could change it may come between the
        // creation and this return.
        if (file || errno != EEXIST || attempt == 8) return file;
    }
}

// Removes what saves killed before their rename left in folder; a running save's file is kept.
void RemoveAbandonedTemporaries(const std::string& folder) {
    // An empty folder stands for the current one, which the listing needs as "."; the paths built
    // below remain bare names.
    Result<std::vector<FolderEntry>> entries = os::ListEntries(
        folder.empty() ? "." : folder, [](std::string_view name) { return IsSaveTemporaryName(name); });
    if (!entries) return;
    for (const FolderEntry& entry : *entries) {
        const std::string path = folder.empty() ? entry.name : JoinPath(folder, entry.name);
        // Looked up before and after, so that Removed is reported neither for a file that went
        // away since the listing nor for one kept because its save is still running.
        if (!PathExists(path)) continue;
        os::RemoveIfAbandoned(path);
        if (!PathExists(path)) Report(FileEvent::Kind::Removed, path);
    }
}

// Whether err, from the creation of a file in a folder, says that the folder refuses new files.
bool RefusesNewFiles(int err) { return err == EACCES || err == EPERM; }

std::string NoNewFilesIn(const std::string& folder, int err) {
    return "the folder " + folder + " does not allow new files (" + std::strerror(err) + ")";
}

// Writes data to a new temporary file beside target, flushed and closed, and gives it, still held.
Result<TemporaryFile> WriteTemporaryBeside(const std::string& target, const std::string& subject,
                                           std::span<const std::uint8_t> data) {
    Result<File> file = CreateTemporary(ParentFolder(target), subject);
    if (!file) {
        // Saved at once, since building the messages below may change errno.
        const int err = errno;
        // The file itself may well be writable: it is the folder that refuses the new one.
        if (!RefusesNewFiles(err)) return Error{subject, file.error().reason};
        // A target given as a bare name has an empty parent, so the path is made absolute first to
        // have a folder to name in the message.
        return Error{subject, NoNewFilesIn(ParentFolder(AbsolutePath(target)), err) +
                                  ", and a save writes the new content to a new file beside the old one and "
                                  "then renames it over the old one"};
    }
    // Held before the first byte is written, so that another save clearing this folder does not
    // take the file for an abandoned one.
    TemporaryFile temp(*file);
    Status written = [&]() -> Status {
        // Works on the open descriptor, so it has to come before Close.
        os::KeepOwnerAndMode(file->descriptor(), target);
        if (Status s = file->WriteAt(0, data); !s) return s;
        // Must be done before the caller's rename: otherwise, after a power cut, the target's name
        // could stand for content that never reached the disk.
        if (Status s = file->Flush(); !s) return s;
        return file->Close();
    }();
    if (!written) {
        (void)file->Close();
        temp.Remove();
        // The error names the file being saved, not the temporary one, whose random name would
        // tell the user nothing.
        return Error{subject, written.error().reason};
    }
    return temp;
}

}  // namespace

bool IsSaveTemporaryName(std::string_view name) {
    // 4 bytes of prefix, 12 random ones and 4 of suffix make 20; with the length settled, the
    // three tests below cover every byte. They must keep matching RandomTemporaryName, and stay
    // strict, because a file that passes may be deleted as abandoned.
    if (name.size() != kTemporaryPrefix.size() + kTemporaryRandomLength + kTemporarySuffix.size())
        return false;
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) return false;
    const std::string_view random = name.substr(kTemporaryPrefix.size(), kTemporaryRandomLength);
    return std::all_of(random.begin(), random.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// Finds out by trying: it makes a real temporary file and removes it again. The answer holds for
// that moment only, so a later save can still fail.
Status CheckFolderTakesNewFiles(const std::string& folder) {
    Result<File> file = CreateTemporary(folder, folder);
    if (!file) {
        const int err = errno;
        if (RefusesNewFiles(err)) return Error{"", NoNewFilesIn(AbsolutePath(folder), err)};
        return ErrnoError(folder, "could not make a new file in the folder", err);
    }
    TemporaryFile temp(*file);
    (void)file->Close();
    temp.Remove();
    return {};
}

Status CheckReplaceable(const std::string& path) {
    // Links are resolved as in WriteFileReplacing, so that the check judges the same file the save
    // will replace.
    if (const char* kind = os::NonRegularKindAt(os::ResolveLinks(path))) return NotRegular(path, kind);
    return {};
}

// Up to the rename the target keeps its old content whole; from then on it has the new. The steps
// of Rename are spelled out here because the failures differ: before the rename the temporary file
// is removed and nothing has changed, after it the save stands and only its durability is in
// doubt.
Status WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> data) {
    if (Status replaceable = CheckReplaceable(path); !replaceable) return replaceable;
    // Through a link to the file it names: the link stays a link.
    const std::string target = os::ResolveLinks(path);
    RemoveAbandonedTemporaries(ParentFolder(target));
    Result<TemporaryFile> temp = WriteTemporaryBeside(target, path, data);
    if (!temp) return temp.error();
    if (FailsBefore(FaultFor(FileOp::Rename, path))) {
        temp->Remove();
        return InjectedError(FileOp::Rename, path);
    }
    if (os::RenameHeld(temp->hold(), temp->path(), target, true) != 0) {
        // Kept aside because Remove may change errno before the message is made.
        const int err = errno;
        temp->Remove();
        return ErrnoError(path, "could not replace the file", err);
    }
    Report(FileEvent::Kind::Renamed, temp->path(), target);
    // The new content is in place now; only its name may not be on the disk yet.
    // The folder written out is the target's; faults and events know the file by the caller's path.
    // NOLINTNEXTLINE(readability-suspicious-call-argument)
    if (Status synced = SyncFolderOf(target, path); !synced) {
        return Error{path,
                     "the file was replaced, but it may not survive a power cut: " + synced.error().Text()};
    }
    return {};
}

// A file shorter than out is no error; the result tells how many bytes at the start of out are
// valid.
Result<std::size_t> ReadFilePrefix(const std::string& path, std::span<std::uint8_t> out) {
    Result<File> file = File::Open(path, File::Mode::Read);
    if (!file) return file.error();
    Result<std::size_t> got = file->ReadUpTo(0, out);
    if (!got) return got.error();
    if (Status closed = file->Close(); !closed) return closed.error();
    return got;
}

Result<std::string> ReadWholeFile(const std::string& path) {
    Result<File> file = File::Open(path, File::Mode::Read);
    if (!file) return file.error();
    std::string content;
    std::array<std::uint8_t, 64 * 1024> chunk{};
    for (;;) {
        Result<std::size_t> got = file->ReadUpTo(content.size(), chunk);
        if (!got) return got.error();
        content.append(reinterpret_cast<const char*>(chunk.data()), *got);
        // A chunk that is not full means the end of the file. A file of exactly 65536 bytes takes
        // a second read, which brings 0 bytes and ends the loop.
        if (*got < chunk.size()) return content;
    }
}

// Gives the bare path whenever the time cannot be had: the text goes into the message about a file
// that may be damaged, and that has to name the copy in any case.
std::string DescribeBackup(const std::string& path) {
    std::time_t when = 0;
    if (os::ModifiedTime(path, when) != 0) return path;
    std::tm local{};
#ifdef _WIN32
    const bool converted = localtime_s(&local, &when) == 0;
#else
    const bool converted = localtime_r(&when, &local) != nullptr;
#endif
    if (!converted) return path;
    char stamp[32];
    // Every date fits the buffer; should one not, strftime returns 0 and leaves it undefined.
    if (std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M", &local) == 0) return path;
    return path + " (of " + stamp + ")";
}

namespace {

constexpr std::size_t kCopyChunk = 1024 * 1024;  // memory stays this, whatever the file
// With the plain name this makes 100 names to try: "x.bak", then "x.1.bak" to "x.99.bak".
constexpr int kNumberedBackups = 99;

std::string BackupName(const std::string& path, int number) {
    return number == 0 ? path + ".bak" : path + "." + std::to_string(number) + ".bak";
}

// Why the thing at name cannot serve as a backup of the file at path, or nullptr when it can; free is
// set when nothing at all is there.
const char* UnusableBackup(const std::string& name, const std::string& path, std::uint64_t minimumSize,
                           bool& free) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(FsPath(name), ec);
    free = !fs::exists(status);
    if (free) return "missing";
    // Turned away before the size is asked, because fs::file_size follows a link and would measure
    // some other file.
    if (fs::is_symlink(status)) return "a link";
    if (fs::is_directory(status)) return "a folder";
    if (!fs::is_regular_file(status)) return "not a regular file";
    // A hard link of the file: the write into the file would change it too.
    if (SameFile(name, path)) return "the same file under another name";
    const std::uintmax_t length = fs::file_size(FsPath(name), ec);
    if (ec) return "unreadable";
    if (length == 0) return "empty";
    if (length < minimumSize) return "too short";
    return nullptr;
}

// Copies source (size bytes) into the new file copy in fixed-size chunks; holes of the source, and
// chunks of zeros, are left as holes in the copy where the file system makes them.
Status CopyChunks(File& source, std::uint64_t size, File& copy) {
    std::vector<std::uint8_t> chunk(kCopyChunk);
    std::uint64_t offset = 0;
    while (offset < size) {
        // Jumps over a hole to the next data; max keeps the offset from ever going backwards.
        offset = std::max(offset, os::NextData(source.descriptor(), offset, size));
        if (offset >= size) break;
        // The last chunk is cut to what is left: 2.5 MiB are copied as 1 MiB, 1 MiB and 0.5 MiB.
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kCopyChunk, size - offset));
        Result<std::size_t> got = source.ReadUpTo(offset, std::span(chunk.data(), want));
        if (!got) return got.error();
        if (*got == 0) break;  // the file shrank meanwhile; the length below is what it was
        const auto read = std::span<const std::uint8_t>(chunk.data(), *got);
        if (std::any_of(read.begin(), read.end(), [](std::uint8_t b) { return b != 0; })) {
            if (Status s = copy.WriteAt(offset, read); !s) return s;
        }
        offset += *got;
    }
    // Needed for more than a tidy end: when the source ends in a hole or in zeros, nothing was
    // written there, and this gives the copy its full length. The parts skipped read as zeros.
    return copy.Truncate(size);
}

// Makes the backup of source (open, size bytes) under name, complete and on the disk.
Status MakeBackup(const std::string& path, File& source, std::uint64_t size, const std::string& name) {
    RemoveAbandonedTemporaries(ParentFolder(name));
    Result<File> copy = CreateTemporary(ParentFolder(name), name);
    if (!copy) return copy.error();
    TemporaryFile temp(*copy);
    Status made = [&]() -> Status {
        os::KeepOwnerAndMode(copy->descriptor(), path);
        if (Status s = CopyChunks(source, size, *copy); !s) return s;
        if (Status s = copy->Flush(); !s) return s;
        if (Status s = copy->Close(); !s) return s;
        // Does not replace, so a file that has appeared under name since the check is not
        // overwritten. Coming last, it also means that the backup's name never stands for a
        // half-written copy.
        return Rename(temp.path(), name, name, false, temp.hold());
    }();
    if (!made) {
        (void)copy->Close();
        temp.Remove();
    }
    return made;
}

}  // namespace

// Goes through the names in turn and stops at the first that holds a usable backup or is free. A
// backup from an earlier save is kept, so after several saves it still holds the file as it was
// before the first of them.
Result<Backup> BackUpBeforeWriting(const std::string& path, std::uint64_t minimumSize) {
    if (!PathExists(path)) return Backup{};
    const std::string usual = BackupName(path, 0);
    Result<File> source = File::Open(path, File::Mode::Read);
    if (!source) return Error{usual, "could not make the backup: " + source.error().Text()};
    Result<std::uint64_t> size = source->Size();
    if (!size) return Error{usual, "could not make the backup: " + size.error().Text()};
    bool free = false;
    minimumSize = std::max<std::uint64_t>(minimumSize, 1);
    // Asked ahead of the loop because the notice for each numbered name repeats this reason. free
    // still holds the answer for the plain name when the loop starts at 0.
    const char* whyNotUsual = UnusableBackup(usual, path, minimumSize, free);
    for (int number = 0; number <= kNumberedBackups; ++number) {
        const std::string name = BackupName(path, number);
        const char* why = number == 0 ? whyNotUsual : UnusableBackup(name, path, minimumSize, free);
        Backup backup{name, false, ""};
        if (number > 0) {
            backup.notice = usual + " is " + whyNotUsual + ", not a backup of " + BaseName(path) +
                            ", so the backup is " + name;
        }
        if (!why) return backup;  // made earlier: kept, never replaced
        // Something unusable has the name; it is left alone and the next number tried. If "x.bak"
        // is empty and "x.1.bak" missing, the copy becomes "x.1.bak" and the notice says that
        // "x.bak" is empty.
        if (!free) continue;
        if (Status s = MakeBackup(path, *source, *size, name); !s) {
            return Error{name, "could not make the backup: " + s.error().reason};
        }
        if (number > 0) backup.notice += " (made now)";
        backup.made = true;
        return backup;
    }
    return Error{usual, "could not make the backup: " + usual + " and the numbered names up to " +
                            BackupName(path, kNumberedBackups) + " are all taken by other files"};
}

namespace {

// Writes the kept bytes of every block back, cuts the file to its old length, and flushes; the file is
// opened anew when the failure was in closing it.
Status RestoreBlocks(const std::string& path, File* open, std::span<const FileBlock> original,
                     std::uint64_t originalSize) {
    // Declared out here because open may point into it until the end of the function.
    Result<File> reopened = Error{path, ""};
    if (!open) {
        reopened = File::Open(path, File::Mode::UpdateExisting);
        if (!reopened) return reopened.error();
        open = &reopened.value();
    }
    for (const FileBlock& block : original) {
        if (Status s = open->WriteAt(block.offset, block.bytes); !s) return s;
    }
    Result<std::uint64_t> size = open->Size();
    if (!size) return size.error();
    // A block past the old end has made the file longer. With 100 bytes and a block of 8 at offset
    // 96, 4 old bytes were kept and the file grew to 104; the 4 are written back and the rest is
    // cut off.
    if (*size != originalSize) {
        if (Status s = open->Truncate(originalSize); !s) return s;
    }
    if (Status s = open->Flush(); !s) return s;
    return open->Close();
}

// Keeps the path and reason of the first failure, whichever way the restoring went. The backup is
// mentioned only when that failed as well, as the user then needs it.
Error FailedAndRestored(const Error& failure, const Status& restored, const Backup& backup) {
    if (restored.ok()) return Error{failure.path, failure.reason + "; the file was put back as it was"};
    return Error{failure.path, failure.reason + "; putting the file back failed too (" +
                                   restored.error().reason + "), so it may be damaged: the copy " +
                                   DescribeBackup(backup.path) + " holds it as it was"};
}

}  // namespace

// Opens the file by its path, so the caller need not have it open. original holds the bytes from
// before the change, not the new ones.
Status PutBackInPlace(const std::string& path, std::span<const FileBlock> original,
                      std::uint64_t originalSize) {
    return RestoreBlocks(path, nullptr, original, originalSize);
}

std::string SaveReport::Notice() const {
    std::string text;
    for (const std::string& notice : notices) text += (text.empty() ? "" : "\r\n") + notice;
    return text;
}

Result<SaveReport> WriteBlocksInPlace(const std::string& path, std::span<const FileBlock> blocks,
                                      std::uint64_t minimumSize) {
    Result<File> file = File::Open(path, File::Mode::UpdateExisting);
    if (!file) return file.error();
    Result<std::uint64_t> size = file->Size();
    if (!size) return size.error();
    // Tested before the backup, so that a file refused as too short does not get one.
    if (*size < minimumSize) {
        return Error{path, "the file is too short (" + std::to_string(*size) + " bytes; at least " +
                               std::to_string(minimumSize) + " are needed)"};
    }
    // Has to come before any write, for the copy must hold the old content; without a backup
    // nothing is written.
    Result<Backup> backup = BackUpBeforeWriting(path, minimumSize);
    if (!backup) return backup.error();

    // What each block replaces, as far as the file reaches today.
    std::vector<std::vector<std::uint8_t>> kept;
    std::vector<FileBlock> original;
    // All old bytes are read before the first write, so blocks that overlap also keep what the
    // file held at the start.
    for (const FileBlock& block : blocks) {
        std::vector<std::uint8_t> bytes(block.bytes.size());
        Result<std::size_t> got = file->ReadUpTo(block.offset, bytes);
        if (!got) return got.error();
        // Shorter when the block reaches past the end of the file, and empty when it lies wholly
        // beyond it; restoring then relies on the cut to the old length.
        bytes.resize(*got);
        kept.push_back(std::move(bytes));
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) original.push_back(FileBlock{blocks[i].offset, kept[i]});

    for (const FileBlock& block : blocks) {
        if (Status s = file->WriteAt(block.offset, block.bytes); !s) {
            // Puts back every block, not just those before the failure, since the failed write may
            // have changed part of its own range.
            return FailedAndRestored(s.error(), RestoreBlocks(path, &file.value(), original, *size), *backup);
        }
    }
    if (Status s = file->Flush(); !s) {
        return FailedAndRestored(s.error(), RestoreBlocks(path, &file.value(), original, *size), *backup);
    }
    if (Status s = file->Close(); !s) {
        // Close has given up the descriptor even though it failed, so RestoreBlocks gets no open
        // file and opens the path anew.
        return FailedAndRestored(s.error(), RestoreBlocks(path, nullptr, original, *size), *backup);
    }
    std::vector<std::string> notices;
    if (!backup->notice.empty()) notices.push_back(backup->notice);
    return SaveReport{backup->path, std::move(notices)};
}

std::string FindNameIgnoringCase(const std::string& folder, const std::string& name) {
    Result<std::vector<FolderEntry>> listing = ListFolder(folder);
    if (!listing) return {};
    std::vector<std::string> matches;
    for (const FolderEntry& entry : *listing) {
        // An exact match wins wherever it stands in the listing, even after others that differ in
        // case.
        if (entry.name == name) return name;
        if (EqualsIgnoringCase(entry.name, name)) matches.push_back(entry.name);
    }
    if (matches.empty()) return {};
    return *std::min_element(matches.begin(), matches.end(), LessIgnoringCase);
}

// Makes missing parents as well; a folder that is already there is no error.
Status CreateFolders(const std::string& path) {
    std::error_code ec;
    fs::create_directories(FsPath(path), ec);
    if (ec) return Error{path, "could not create the folder: " + ec.message()};
    return {};
}

// Gives path back unchanged when the system cannot make it absolute, so that messages still have
// something to name.
std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    const fs::path p = fs::absolute(FsPath(path), ec);
    return ec ? path : os::Utf8OfPath(p);
}

std::string CurrentFolder() {
    std::error_code ec;
    const fs::path p = fs::current_path(ec);
    // An empty string tells the caller that the folder could not be found out.
    return ec ? std::string() : os::Utf8OfPath(p);
}

}  // namespace bw
