// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file layer: every byte the program moves goes through here. Each call reports what failed,
// for which path and why. Tests can install a FileFaults observer to count the bytes moved and to
// make any single open, read, write, flush, close or rename fail.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace bw {

enum class FileOp { Open, Read, Write, Flush, Close, Rename, Remove, List };
// Every operation, in the enum's order.
inline constexpr FileOp kFileOps[] = {FileOp::Open,  FileOp::Read,   FileOp::Write,  FileOp::Flush,
                                      FileOp::Close, FileOp::Rename, FileOp::Remove, FileOp::List};
// The operation as messages name it: "open", "read", ...
const char* FileOpName(FileOp op);

// Test seam. While installed, every operation of the file layer first asks ShouldFail and fails
// with an injected error when it answers true; successful reads and writes are reported to Moved.
class FileFaults {
  public:
    virtual ~FileFaults() = default;
    virtual bool ShouldFail(FileOp op, const std::string& path) = 0;
    virtual void Moved(FileOp /*op*/, const std::string& /*path*/, std::size_t /*bytes*/) {}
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

    static Result<File> Open(const std::string& path, Mode mode);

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
    // Pushes written data through to the disk.
    Status Flush();
    // Closes the file; the error of the last buffered write shows up here, so it is checked.
    Status Close();
    Result<std::uint64_t> Size();

  private:
    File(int descriptor, std::string path) : fd_(descriptor), path_(std::move(path)) {}

    int fd_ = -1;
    std::string path_;
};

// The separator of this platform's paths.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// folder + separator + name; a folder that already ends in a separator gets no second one.
std::string JoinPath(const std::string& folder, const std::string& name);

// The folder part of a path, without its last separator ("" when there is none).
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

// Whether an ordinary, visible file exists at path.
bool RegularFileExists(const std::string& path);

// Whether a folder exists at path.
bool IsFolder(const std::string& path);

// Whether anything (file, folder, hidden or not) exists at path.
bool PathExists(const std::string& path);

// Renames from over to, replacing an existing file.
Status RenameFile(const std::string& from, const std::string& to);
Status RemoveFile(const std::string& path);

// Writes data as the whole new content of path, never leaving a half-written file behind: the bytes
// go to a temporary file in the same folder, which is flushed and then renamed over path. On any
// failure the temporary file is removed and path is as it was.
Status WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> data);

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

// Writes the blocks into the existing file at path, in place: the file is never created, truncated
// or moved, and no other byte is touched. A file shorter than minimumSize is refused before anything
// is written. The file is backed up first (BackUpBeforeWriting) and the bytes each block replaces are
// read and kept; when a write, the flush or the close fails, those bytes are written back and the
// error says whether that worked. So on failure the file is as it was, or the message says it may not
// be and where the backup is.
Status WriteBlocksInPlace(const std::string& path, std::span<const FileBlock> blocks,
                          std::uint64_t minimumSize);

// Before the first write into an existing file: copies it to path + ".bak", unless a file of that
// name already exists (a backup made earlier, or the user's own, is never replaced). Nothing to do
// for a missing file. The copy is made complete on disk before this returns.
Status BackUpBeforeWriting(const std::string& path);

// Finds name in folder without regard to letter case: the exact name when it exists, otherwise
// the first entry (in case-blind name order) that matches it. Gives "" when none does.
std::string FindNameIgnoringCase(const std::string& folder, const std::string& name);

// Creates a folder and any missing parents; an existing folder is fine.
Status CreateFolders(const std::string& path);

// path made absolute against the current folder (unchanged when it already is).
std::string AbsolutePath(const std::string& path);

// The folder the process works in.
std::string CurrentFolder();

}  // namespace bw
