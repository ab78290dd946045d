// SPDX-License-Identifier: GPL-3.0-or-later
// The file layer's Windows half: the C runtime's descriptors opened by UTF-16 name, seek and then
// read or write, _commit, and file attributes for hidden files.

#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <system_error>
#include <windows.h>

#include "platform/file_io_system.h"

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

int OpenDescriptor(const std::string& path, File::Mode mode) {
    const int flags = mode == File::Mode::Read             ? _O_RDONLY
                      : mode == File::Mode::UpdateExisting ? _O_RDWR
                                                           : _O_WRONLY | _O_CREAT | _O_TRUNC;
    return _wopen(FsPath(path).c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

// The C runtime has no pread: seek, then read or write.
long long TransferAt(int fd, std::uint64_t offset, void* buffer, std::size_t size, bool write) {
    if (_lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) < 0) return -1;
    const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30));
    return write ? _write(fd, buffer, chunk) : _read(fd, buffer, chunk);
}

int SyncDescriptor(int fd) { return _commit(fd); }

int CloseDescriptor(int fd) { return _close(fd); }

int DescriptorSize(int fd, std::uint64_t& size) {
    struct _stati64 info;
    if (_fstati64(fd, &info) != 0) return -1;
    size = static_cast<std::uint64_t>(info.st_size);
    return 0;
}

namespace {

bool HasHiddenAttribute(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
}

std::string Utf8Of(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

}  // namespace

Status VisitEntries(const std::string& folder, NameFilter wanted, const FolderVisitor& visit) {
    std::error_code ec;
    fs::directory_iterator it(FsPath(folder), ec);
    if (ec) return Error{folder, "could not list the folder: " + ec.message()};
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return Error{folder, "could not list the folder: " + ec.message()};
        const std::string name = Utf8Of(it->path().filename());
        if (wanted && !wanted(name)) continue;
        FolderEntryView entry;
        entry.name = name;
        std::error_code statError;
        entry.regularFile = it->is_regular_file(statError);
        entry.folder = it->is_directory(statError);
        entry.hidden = HasHiddenAttribute(it->path());
        visit(entry);
    }
    if (ec) return Error{folder, "could not list the folder: " + ec.message()};
    return {};
}

bool IsHiddenFile(const std::string& path) { return HasHiddenAttribute(FsPath(path)); }

}  // namespace bw::os
