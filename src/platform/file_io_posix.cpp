// SPDX-License-Identifier: GPL-3.0-or-later
// The file layer's POSIX half: descriptors from open(2), positioned pread/pwrite, fsync, readdir.

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_io_system.h"

namespace bw::os {

std::filesystem::path FsPath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

int OpenDescriptor(const std::string& path, File::Mode mode) {
    const int flags = mode == File::Mode::Read             ? O_RDONLY
                      : mode == File::Mode::UpdateExisting ? O_RDWR
                                                           : O_WRONLY | O_CREAT | O_TRUNC;
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

long long TransferAt(int fd, std::uint64_t offset, void* buffer, std::size_t size, bool write) {
    ssize_t n;
    do {
        n = write ? ::pwrite(fd, buffer, size, static_cast<off_t>(offset))
                  : ::pread(fd, buffer, size, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    return n;
}

// EINVAL: the file is of a kind that cannot be synced (nothing to push through).
int SyncDescriptor(int fd) { return ::fsync(fd) == 0 || errno == EINVAL ? 0 : -1; }

int CloseDescriptor(int fd) { return ::close(fd); }

int DescriptorSize(int fd, std::uint64_t& size) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return -1;
    size = static_cast<std::uint64_t>(info.st_size);
    return 0;
}

// readdir directly: the entry type comes with the name, so a folder of thousands of files is listed
// without a stat for each (only links and file systems that give no type need one).
Result<std::vector<FolderEntry>> ListEntries(const std::string& folder, NameFilter wanted) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return Error{folder, std::string("could not list the folder: ") + std::strerror(errno)};
    std::vector<FolderEntry> entries;
    errno = 0;
    while (const dirent* found = ::readdir(dir)) {
        const std::string_view name = found->d_name;
        if (name == "." || name == ".." || (wanted && !wanted(name))) {
            errno = 0;
            continue;
        }
        FolderEntry entry;
        entry.name = std::string(name);
        entry.hidden = name.front() == '.';
        unsigned char type = found->d_type;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat info {};
            const std::string full = folder + "/" + entry.name;
            type = ::stat(full.c_str(), &info) != 0 ? DT_UNKNOWN
                   : S_ISREG(info.st_mode)          ? DT_REG
                   : S_ISDIR(info.st_mode)          ? DT_DIR
                                                    : DT_UNKNOWN;
        }
        entry.regularFile = type == DT_REG;
        entry.folder = type == DT_DIR;
        entries.push_back(std::move(entry));
        errno = 0;
    }
    const int listError = errno;
    ::closedir(dir);
    if (listError != 0)
        return Error{folder, std::string("could not list the folder: ") + std::strerror(listError)};
    return entries;
}

bool IsHiddenFile(const std::string& path) {
    const std::string name = BaseName(path);
    return !name.empty() && name[0] == '.';
}

}  // namespace bw::os
