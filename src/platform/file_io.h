// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file layer: every byte the program moves goes through here. Each call reports what failed,
// for which path and why. Tests can install a FileFaults observer to count the bytes moved and to
// make any single open, read, write, flush, close or rename fail.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace bw {

// FlushFolder is the flush of a folder's entries that makes a rename in it durable.
enum class FileOp { Open, Read, Write, Flush, Close, Rename, Remove, List, Truncate, FlushFolder };
// Every operation, in the enum's order.
inline constexpr FileOp kFileOps[] = {FileOp::Open,     FileOp::Read,       FileOp::Write,  FileOp::Flush,
                                      FileOp::Close,    FileOp::Rename,     FileOp::Remove, FileOp::List,
                                      FileOp::Truncate, FileOp::FlushFolder};

// The operation as messages name it: "open", "read", ..., "flush folder".
const char* FileOpName(FileOp op);

// How the test seam makes one operation fail.
struct InjectedFault {
    enum class Kind {
        None,     // the operation runs as usual
        Before,   // it fails before anything changes
        Partial,  // a write: the first `bytes` bytes reach the file, then it fails as a full disk does
        After,    // it is done, and then reported as failed (a flush whose data did reach the disk)
    };
    Kind kind = Kind::None;
    std::size_t bytes = 0;
    int error = 0;  // Before: the errno the failure leaves, as the system's would (0: errno is left alone)
};

// One change the file layer made on disk, as the seam is told of it after the system call succeeded:
// what a test needs to replay which changes a power cut could take away.
struct FileEvent {
    enum class Kind {
        Created,       // path: a new, empty file
        Wrote,         // path: bytes at offset
        Truncated,     // path: cut or grown to size
        Synced,        // path: its content is on the disk
        Renamed,       // path moved over to (the name to is now that file)
        Removed,       // path
        FolderSynced,  // path: a folder whose entries are on the disk
    };
    Kind kind;
    std::string path;
    std::string to;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::span<const std::uint8_t> bytes;
};

// Test seam. While installed, every operation of the file layer first asks FaultFor and fails as it
// answers; successful reads and writes are reported to Moved, and every change on disk to Happened.
// The path asked about is the file the operation is for: a save's temporary file is asked about
// under the name of the file it replaces.
class FileFaults {
  public:
    virtual ~FileFaults() = default;
    virtual InjectedFault FaultFor(FileOp op, const std::string& path) = 0;
    virtual void Moved(FileOp /*op*/, const std::string& /*path*/, std::size_t /*bytes*/) {}
    virtual void Happened(const FileEvent& /*event*/) {}
};

// Installs the observer (nullptr removes it) and returns the one installed before.
FileFaults* SetFileFaults(FileFaults* faults);

// An open file. Closing happens in Close(), which reports errors, or silently on destruction.
class File {
  public:
    enum class Mode {
        Read,            // existing file, reading only
        UpdateExisting,  // existing file, read and write in place; never truncated or created
        Create,          // new or emptied file for writing
    };

    // Opens path. Read and UpdateExisting open only a regular file (a link to one counts): a folder,
    // FIFO, device or socket is refused with "... is not a regular file" without waiting on it.
    static Result<File> Open(const std::string& path, Mode mode);
    // Creates a new file at path for reading and writing, failing when anything is there already (a
    // link too, which is never followed); the test seam asks about subject.
    static Result<File> CreateNew(const std::string& path, const std::string& subject);

    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    const std::string& path() const { return path_; }

    // Reads exactly out.size() bytes at offset; a file that ends sooner is an error.
    Status ReadAt(std::uint64_t offset, std::span<std::uint8_t> out);
    // Reads up to out.size() bytes at offset and gives the count read (less only at the end of file).
    Result<std::size_t> ReadUpTo(std::uint64_t offset, std::span<std::uint8_t> out);
    // Writes all of data at offset.
    Status WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data);
    // Cuts the file to size bytes, or grows it with zeros (a hole where the file system has them).
    Status Truncate(std::uint64_t size);
    // Pushes written data through to the disk.
    Status Flush();
    // Closes the file; the error of the last buffered write shows up here, so it is checked.
    Status Close();
    Result<std::uint64_t> Size();
    // The system's descriptor, for the platform halves of the file layer.
    int descriptor() const { return fd_; }

  private:
    File(int descriptor, std::string path, std::string subject)
        : fd_(descriptor), path_(std::move(path)), subject_(std::move(subject)) {}

    int fd_ = -1;
    std::string path_;     // the file opened
    std::string subject_;  // the file this is for, asked about by the test seam (a temporary file's target)
};

// The separator of this platform's paths.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// folder + separator + name; a folder that already ends in a separator gets no second one.
std::string JoinPath(const std::string& folder, const std::string& name);

// The folder part of a path, without its last separator unless that is a root's ("/" stays "/", and
// "C:\" on Windows); "" when there is none.
std::string ParentFolder(const std::string& path);

// The last component of a path.
std::string BaseName(const std::string& path);

struct FolderEntry {
    std::string name;
    bool regularFile = false;  // an ordinary file (a link to one counts), not a folder or device
    bool hidden = false;       // a dot file on Unix; hidden or system attribute on Windows
    bool folder = false;
};

// Decides from its name alone whether a folder entry is wanted.
using NameFilter = bool (*)(std::string_view name);

// The entries of a folder, in the order the system gives them; with a filter, only those whose
// name it accepts (the others cost nothing beyond being read from the folder).
Result<std::vector<FolderEntry>> ListFolder(const std::string& folder, NameFilter wanted = nullptr);

// An entry as VisitFolder hands it over: the name is valid only during the call.
struct FolderEntryView {
    std::string_view name;
    bool regularFile = false;
    bool hidden = false;
    bool folder = false;
};
using FolderVisitor = std::function<void(const FolderEntryView&)>;

// ListFolder without the list: each wanted entry is handed to visit as it is read, and nothing is
// kept, so that a caller that needs a few of thousands of names copies only those.
Status VisitFolder(const std::string& folder, NameFilter wanted, const FolderVisitor& visit);

// Whether an ordinary, visible file exists at path.
bool RegularFileExists(const std::string& path);

// Whether a and b name the same file (through links or other names); false when either is missing.
bool SameFile(const std::string& a, const std::string& b);

// The length of the regular file at path (a link to one counts); nothing for anything else or nothing.
std::optional<std::uint64_t> RegularFileSize(const std::string& path);

// Whether a folder exists at path.
bool IsFolder(const std::string& path);

// Whether anything (file, folder, hidden or not) exists at path.
bool PathExists(const std::string& path);

// Renames from over to, replacing an existing file, and makes the change durable (the folder is
// flushed; on Windows the move is written through).
Status RenameFile(const std::string& from, const std::string& to);
Status RemoveFile(const std::string& path);

// Writes data as the whole new content of path, never leaving a half-written file behind: the bytes
// go to a new temporary file of a unique name in the same folder (created exclusively, never through a
// link), which gets the replaced file's mode and, where permitted, its owner; it is flushed, renamed
// over path, and the folder is flushed, so the new content is on the disk when this returns. A path
// that is a symbolic link is written through: the file it names is replaced and the link kept. Anything
// at path that is not a regular file is refused. On any failure the temporary file is removed and path
// is as it was. Temporary files that an interrupted save left in the folder are removed first.
Status WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> data);
// What WriteFileReplacing refuses before it writes anything: something at path (through links) that
// is not a regular file. Lets a caller that writes several files look at every target first.
Status CheckReplaceable(const std::string& path);
// Whether a new file can be made in folder, as WriteFileReplacing and BackUpBeforeWriting make theirs
// there: one of a save's temporary files is made and removed at once ("the folder ... does not allow new
// files" when the folder refuses it). The test seam asks about folder.
Status CheckFolderTakesNewFiles(const std::string& folder);

// Opens the file, reads up to out.size() bytes from its start, closes it, and gives the count read
// (less only when the file is shorter).
Result<std::size_t> ReadFilePrefix(const std::string& path, std::span<std::uint8_t> out);

// The whole content of the file at path.
Result<std::string> ReadWholeFile(const std::string& path);

// One run of bytes to write at an offset of an existing file.
struct FileBlock {
    std::uint64_t offset;
    std::span<const std::uint8_t> bytes;
};

// What a save tells besides success: that it made a backup under a new name because the usual one
// could not be used, one notice for each such file (none when there is nothing to tell).
struct SaveReport {
    std::string backup;  // the backup of the file as it was before the save ("" when none was needed)
    std::vector<std::string> notices;
    // The notices a line each, as a message box shows them ("" when there are none).
    std::string Notice() const;
};

// Writes the blocks into the existing file at path, in place: the file is never created, moved or
// shortened, and no other byte is touched. A file shorter than minimumSize is refused before anything
// is written. The file is backed up first (BackUpBeforeWriting), and the backup is on the disk before
// the first byte changes; the bytes each block replaces are read and kept. When a write, the flush or
// the close fails, those bytes are written back and the file cut to its old length, and the error says
// whether that worked. So on failure the file is as it was, or the message says it may not be and
// names the backup and its date. On success the new bytes are on the disk.
Result<SaveReport> WriteBlocksInPlace(const std::string& path, std::span<const FileBlock> blocks,
                                      std::uint64_t minimumSize);

// Puts a file that was written in place back as it was, as WriteBlocksInPlace does when it fails:
// writes the bytes of each block back at its offset, cuts the file to originalSize, and flushes. It
// makes no new file, so it needs no room on a full disk.
Status PutBackInPlace(const std::string& path, std::span<const FileBlock> original,
                      std::uint64_t originalSize);

// The backup of a file about to be changed.
struct Backup {
    std::string path;    // where the copy of the file as it was is ("" for a missing file)
    bool made = false;   // made now, rather than one made earlier and kept
    std::string notice;  // when the usual name could not be used: why, and which name holds the copy
};

// Before the first write into an existing file: makes sure a backup of it exists. The backup is
// path + ".bak"; a regular file of that name at least minimumSize bytes long (and never empty) is a
// backup made earlier, or the user's own, and is never replaced. When that name holds something else
// (a folder, a FIFO, a link, an empty or too short file, a hard link of the file itself), the next of
// path + ".1.bak", ".2.bak", ... that is such a backup or free is used, and the notice says so. A new copy
// is streamed in fixed-size chunks, skipping holes of a sparse file, and is complete on the disk, under its
// name, when this returns. Nothing to do for a missing file.
Result<Backup> BackUpBeforeWriting(const std::string& path, std::uint64_t minimumSize = 1);

// "NAME (of YYYY-MM-DD HH:MM)": a backup's path and the time it was last written, for messages.
std::string DescribeBackup(const std::string& path);

// Finds name in folder without regard to letter case: the exact name when it exists, otherwise
// the first entry (in case-blind name order) that matches it. Gives "" when none does.
std::string FindNameIgnoringCase(const std::string& folder, const std::string& name);

// Creates a folder and any missing parents; an existing folder is fine.
Status CreateFolders(const std::string& path);

// path made absolute against the current folder (unchanged when it already is).
std::string AbsolutePath(const std::string& path);

// The folder the process works in.
std::string CurrentFolder();

// Whether name has the pattern of the temporary files of WriteFileReplacing.
bool IsSaveTemporaryName(std::string_view name);

}  // namespace bw
