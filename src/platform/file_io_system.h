// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What each platform supplies to the file layer, in file_io_posix.cpp or file_io_windows.cpp; file_io.cpp
// is written once against it. Files are the C runtime's descriptors on both. Functions that give an int
// follow the C convention: -1 (or nonzero) on failure with errno set.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_io.h"

namespace bw::os {

// The path as the system's file functions take it. A path that is not valid UTF-8 names no file on
// Windows: it becomes the empty path, which every operation refuses.
std::filesystem::path FsPath(const std::string& utf8);
// The UTF-8 form of a path the system gave (Utf8OfWide on Windows); it never throws.
std::string Utf8OfPath(const std::filesystem::path& path);

// The reason a failure with errno err gives in a message: strerror's text, except on Windows for EBUSY,
// which the Windows half sets for a file that another program holds open: that is said in words of its
// own, with what to do.
const char* ErrnoReason(int err);

// Opens an existing file (Read, UpdateExisting) without waiting on a FIFO or device, or creates and
// empties one (Create).
int OpenDescriptor(const std::string& path, File::Mode mode);
// Creates a new file exclusively: fails when anything, a link included, is at path. On Windows the file
// is opened so that a hold of it (HoldTemporary) can rename it, and written through, as its rename is then.
int CreateNewDescriptor(const std::string& path);

// What the open file is when it is not a regular file ("a folder", "a FIFO", "a device", ...), or
// nullptr when it is one. NonRegularKindAt looks by path, following links; nullptr also when nothing is
// there.
const char* NonRegularKind(int fd);
const char* NonRegularKindAt(const std::string& path);
// The look a platform needs before it may open the file at path for reading or updating at all:
// nullptr where opening a file of any kind has no effect of its own and the descriptor can decide.
const char* NonRegularKindBeforeOpening(const std::string& path);

// One read or write of up to size bytes at offset; gives the count moved.
long long TransferAt(int fd, std::uint64_t offset, void* buffer, std::size_t size, bool write);
int TruncateDescriptor(int fd, std::uint64_t size);
int SyncDescriptor(int fd);
int CloseDescriptor(int fd);
int DescriptorSize(int fd, std::uint64_t& size);
// The first offset at or after offset where the file holds data rather than a hole; size when only a
// hole follows. Where holes cannot be told, offset itself.
std::uint64_t NextData(int fd, std::uint64_t offset, std::uint64_t size);

// Gives the file of fd the mode and, where permitted, the owner of the file at like (nothing to do
// when like is missing, or on Windows).
void KeepOwnerAndMode(int fd, const std::string& like);

// Renames from over to, replacing what is there, durably: written through on Windows, while POSIX
// leaves the folder's flush to SyncFolder.
int ReplaceDurably(const std::string& from, const std::string& to);
// Renames from to to only when nothing is at to.
int RenameNoReplace(const std::string& from, const std::string& to);
// Pushes a folder's entries to the disk (nothing to do on Windows, whose moves are written through).
int SyncFolder(const std::string& folder);

// The file a chain of symbolic links at path ends in (path itself when it is no link). On Windows the
// final path the system gives for the file, made absolute and normalized, or path itself when there is no
// regular file to open.
std::string ResolveLinks(const std::string& path);

// The mark of a running save's temporary file: a second descriptor of the open file on POSIX (the lock
// on it lasts while either is open), a second handle on Windows (which shares no deleting).
#ifdef _WIN32
using TemporaryHold = void*;
inline constexpr void* kNoHold = nullptr;  // no handle is null
#else
using TemporaryHold = int;
inline constexpr TemporaryHold kNoHold = -1;
#endif

// Marks the temporary file of a save that is still running (fd, from CreateNewDescriptor), so that
// RemoveIfAbandoned in another program leaves it alone; the mark outlasts fd, until ReleaseTemporary, so
// that the file stays held after it is closed until it has been renamed into place. RemoveIfAbandoned
// removes a temporary file that no running save holds.
TemporaryHold HoldTemporary(int fd);
void ReleaseTemporary(TemporaryHold hold);
void RemoveIfAbandoned(const std::string& path);

// Renames from to to, replacing what is there or not, as ReplaceDurably and RenameNoReplace do; a held
// temporary file goes through its hold on Windows, since no other handle may move a file it holds
// (kNoHold: a file no save holds).
int RenameHeld(TemporaryHold hold, const std::string& from, const std::string& to, bool replace);

bool SameFile(const std::string& a, const std::string& b);
int ModifiedTime(const std::string& path, std::time_t& when);

// Hands the wanted entries of a folder to visit (the fault seam has been asked already).
Status VisitEntries(const std::string& folder, NameFilter wanted, const FolderVisitor& visit);
// The same entries as a list (in file_io.cpp, for both platforms).
Result<std::vector<FolderEntry>> ListEntries(const std::string& folder, NameFilter wanted);

// Whether the system counts the file at path as hidden: a dot file on Unix, the hidden or system
// attribute on Windows.
bool IsHiddenFile(const std::string& path);

}  // namespace bw::os
