// SPDX-License-Identifier: GPL-3.0-or-later
// The file layer's Windows half: the C runtime's descriptors opened by UTF-16 name, seek and then
// read or write, _commit, and file attributes for hidden files.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <vector>
#include <windows.h>

#include "platform/file_io_system.h"
#include "platform/text.h"

namespace bw::os {

namespace fs = std::filesystem;

std::filesystem::path FsPath(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (wide <= 0) return {};
    std::wstring converted(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, converted.data(), wide);
    return fs::path(std::move(converted));
}

std::string Utf8OfPath(const fs::path& path) { return Utf8OfWide(path.native()); }

namespace {

const char* KindOfMode(unsigned short mode) {
    if ((mode & _S_IFMT) == _S_IFREG) return nullptr;
    if ((mode & _S_IFMT) == _S_IFDIR) return "a folder";
    if ((mode & _S_IFMT) == _S_IFCHR) return "a device";
    return "not a regular file";
}

bool IsSharingError(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION; }

int FailWithLastError() {
    const DWORD error = GetLastError();
    errno = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS      ? EEXIST
            : IsSharingError(error)                                          ? EBUSY
            : error == ERROR_ACCESS_DENIED                                   ? EACCES
            : error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ENOENT
            : error == ERROR_DISK_FULL                                       ? ENOSPC
                                                                             : EIO;
    return -1;
}

// A replacing rename that was refused: the system says no more than "access denied" also when another
// program holds the file replaced, which an open with the access the rename needs tells apart.
int FailToReplace(const std::string& to) {
    if (GetLastError() == ERROR_ACCESS_DENIED) {
        HANDLE probe =
            CreateFileW(FsPath(to).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, 0, nullptr);
        if (probe != INVALID_HANDLE_VALUE) {
            CloseHandle(probe);
        } else if (IsSharingError(GetLastError())) {
            errno = EBUSY;
            return -1;
        }
        SetLastError(ERROR_ACCESS_DENIED);
    }
    return FailWithLastError();
}

}  // namespace

const char* ErrnoReason(int err) {
    return err == EBUSY ? "it is in use by another program (close it there, the game say, and try again)"
                        : std::strerror(err);
}

// The C runtime calls a file that another program holds open "permission denied", as it does one this
// user may not open: the system's own error tells them apart.
int OpenDescriptor(const std::string& path, File::Mode mode) {
    const int flags = mode == File::Mode::Read             ? _O_RDONLY
                      : mode == File::Mode::UpdateExisting ? _O_RDWR
                                                           : _O_WRONLY | _O_CREAT | _O_TRUNC;
    const int fd = _wopen(FsPath(path).c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0 && errno == EACCES && IsSharingError(GetLastError())) errno = EBUSY;
    return fd;
}

// CREATE_NEW fails on any existing name, a link included. The handle may delete (so a hold of it can
// rename the file) but shares no deleting, as the C runtime's own does not: no other handle can move or
// remove the file while it is open.
int CreateNewDescriptor(const std::string& path) {
    HANDLE handle = CreateFileW(FsPath(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return FailWithLastError();
    const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), 0);
    if (fd < 0) {
        CloseHandle(handle);
        errno = EMFILE;
    }
    return fd;
}

const char* NonRegularKind(int fd) {
    struct _stati64 info {};
    if (_fstati64(fd, &info) != 0) return "not a regular file";
    return KindOfMode(info.st_mode);
}

const char* NonRegularKindAt(const std::string& path) {
    struct _stati64 info {};
    if (_wstati64(FsPath(path).c_str(), &info) != 0) return nullptr;
    return KindOfMode(info.st_mode);
}

// Opening a device by its name (a serial port, say) may already act on it: look at the path first.
const char* NonRegularKindBeforeOpening(const std::string& path) { return NonRegularKindAt(path); }

// The C runtime has no pread: seek, then read or write.
long long TransferAt(int fd, std::uint64_t offset, void* buffer, std::size_t size, bool write) {
    if (_lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) < 0) return -1;
    const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30));
    return write ? _write(fd, buffer, chunk) : _read(fd, buffer, chunk);
}

int TruncateDescriptor(int fd, std::uint64_t size) {
    return _chsize_s(fd, static_cast<__int64>(size)) == 0 ? 0 : -1;
}

int SyncDescriptor(int fd) { return _commit(fd); }

int CloseDescriptor(int fd) { return _close(fd); }

int DescriptorSize(int fd, std::uint64_t& size) {
    struct _stati64 info {};
    if (_fstati64(fd, &info) != 0) return -1;
    size = static_cast<std::uint64_t>(info.st_size);
    return 0;
}

std::uint64_t NextData(int, std::uint64_t offset, std::uint64_t) { return offset; }

void KeepOwnerAndMode(int, const std::string&) {}

int ReplaceDurably(const std::string& from, const std::string& to) {
    return MoveFileExW(FsPath(from).c_str(), FsPath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : FailToReplace(to);
}

int RenameNoReplace(const std::string& from, const std::string& to) {
    return MoveFileExW(FsPath(from).c_str(), FsPath(to).c_str(), MOVEFILE_WRITE_THROUGH)
               ? 0
               : FailWithLastError();
}

int SyncFolder(const std::string&) { return 0; }

namespace {

// A final path as GetFinalPathNameByHandleW gives it, in the form of the program's paths: "\\?\C:\..."
// as "C:\..." and "\\?\UNC\server\share\..." as "\\server\share\...". A path too long for that form
// keeps its prefix, without which the system would not take it.
std::wstring WithoutLongPathPrefix(const std::wstring& resolved) {
    constexpr std::wstring_view kUnc = L"\\\\?\\UNC\\";
    constexpr std::wstring_view kLocal = L"\\\\?\\";
    const std::wstring_view name = resolved;
    const std::wstring plain = name.starts_with(kUnc)     ? L"\\\\" + std::wstring(name.substr(kUnc.size()))
                               : name.starts_with(kLocal) ? std::wstring(name.substr(kLocal.size()))
                                                          : resolved;
    return plain.size() < MAX_PATH ? plain : resolved;
}

// The path in the form the system takes past MAX_PATH characters whatever its settings: made absolute
// and normalized (separators, "." and "..") by GetFullPathNameW, then given the "\\?\" prefix that
// turns normalizing off ("\\?\UNC\" for a share). Empty when the path cannot be made absolute.
std::wstring LongPathForm(const std::string& path) {
    const std::wstring given = FsPath(path).wstring();
    if (given.empty()) return {};
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(),
                                      nullptr)) >= full.size())
        full.resize(length);
    if (length == 0) return {};
    full.resize(length);
    const std::wstring_view name = full;
    if (name.starts_with(L"\\\\?\\") || name.starts_with(L"\\\\.\\")) return full;
    if (name.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

}  // namespace

// The system resolves the links: the file is opened (a look first, since opening a device may act on
// it) and asked for its final path. Unix links under Wine resolve so too.
std::string ResolveLinks(const std::string& path) {
    if (NonRegularKindAt(path)) return path;
    HANDLE file = CreateFileW(FsPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return path;
    constexpr DWORD kForm = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    std::wstring resolved(GetFinalPathNameByHandleW(file, nullptr, 0, kForm), L'\0');
    const DWORD length =
        resolved.empty()
            ? 0
            : GetFinalPathNameByHandleW(file, resolved.data(), static_cast<DWORD>(resolved.size()), kForm);
    CloseHandle(file);
    if (length == 0 || length >= resolved.size()) return path;
    resolved.resize(length);
    return Utf8OfWide(WithoutLongPathPrefix(resolved).c_str());
}

// A file open in this program cannot be deleted by another (its handles share no deleting), so the mark
// is a second handle of the file: it keeps the file open when the descriptor is closed.
TemporaryHold HoldTemporary(int fd) {
    HANDLE hold = nullptr;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime gives a descriptor's handle as an integer
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &hold, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        return kNoHold;
    return hold;
}

void ReleaseTemporary(TemporaryHold hold) {
    if (hold != kNoHold) CloseHandle(hold);
}

void RemoveIfAbandoned(const std::string& path) { DeleteFileW(FsPath(path).c_str()); }

// MoveFileEx opens the file anew, which a held file refuses, so the rename goes through the hold. The hold
// is of a file created written through, as MOVEFILE_WRITE_THROUGH opens it, so the rename is too.
int RenameHeld(TemporaryHold hold, const std::string& from, const std::string& to, bool replace) {
    if (hold == kNoHold) return replace ? ReplaceDurably(from, to) : RenameNoReplace(from, to);
    const std::wstring name = FsPath(AbsolutePath(to)).wstring();
    if (name.empty()) {
        errno = ENOENT;
        return -1;
    }
    const std::size_t nameBytes = name.size() * sizeof(wchar_t);
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = replace ? TRUE : FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(info->FileName, name.data(), nameBytes);
    if (SetFileInformationByHandle(hold, FileRenameInfo, info, static_cast<DWORD>(buffer.size()))) return 0;
    return replace ? FailToReplace(to) : FailWithLastError();
}

namespace {

// What the system knows of the file or folder at path, through links.
bool FileIdentity(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool got = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    return got;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    return FileIdentity(FsPath(a).wstring(), first) && FileIdentity(FsPath(b).wstring(), second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

int ModifiedTime(const std::string& path, std::time_t& when) {
    struct _stati64 info {};
    if (_wstati64(FsPath(path).c_str(), &info) != 0) return -1;
    when = info.st_mtime;
    return 0;
}

namespace {

bool Hides(DWORD attributes) { return (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0; }

bool HasHiddenAttribute(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && Hides(attributes);
}

// The attributes of what a link (or any reparse point) at path leads to; none when it leads nowhere.
DWORD TargetAttributes(const std::wstring& path) {
    BY_HANDLE_FILE_INFORMATION info{};
    return FileIdentity(path, info) ? info.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
}

}  // namespace

// FindFirstFileExW on the folder's long form: the C runtime's listing (under std::filesystem's) makes
// its pattern within MAX_PATH characters and past them lists the current folder instead, unasked.
Status VisitEntries(const std::string& folder, NameFilter wanted, const FolderVisitor& visit) {
    const auto failed = [&folder] {
        return Error{folder, std::string("could not list the folder: ") + std::strerror(errno)};
    };
    const std::wstring path = LongPathForm(folder);
    if (path.empty()) {
        errno = ENOENT;
        return failed();
    }
    const std::wstring prefix = path.back() == L'\\' ? path : path + L'\\';
    WIN32_FIND_DATAW found{};
    HANDLE first = FindFirstFileExW((prefix + L'*').c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                    nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (first == INVALID_HANDLE_VALUE) {
        // No match at all: a folder without even "." and "..", as a drive's root may be.
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return {};
        // A file is no folder, whatever error the system gives for it.
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            errno = ENOTDIR;
            return failed();
        }
        SetLastError(error);
        FailWithLastError();
        return failed();
    }
    const std::unique_ptr<void, decltype(&FindClose)> search(first, &FindClose);
    do {
        const std::wstring_view wide = found.cFileName;
        if (wide == L"." || wide == L"..") continue;
        const std::string name = Utf8OfWide(found.cFileName);
        if (wanted && !wanted(name)) continue;
        // A link is what it leads to, as on POSIX; hidden is said of the entry itself.
        const DWORD attributes = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0
                                     ? TargetAttributes(prefix + found.cFileName)
                                     : found.dwFileAttributes;
        FolderEntryView entry;
        entry.name = name;
        entry.regularFile =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        entry.folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entry.hidden = Hides(found.dwFileAttributes);
        visit(entry);
    } while (FindNextFileW(search.get(), &found));
    if (GetLastError() != ERROR_NO_MORE_FILES) {
        FailWithLastError();
        return failed();
    }
    return {};
}

bool IsHiddenFile(const std::string& path) { return HasHiddenAttribute(FsPath(path)); }

}  // namespace bw::os
