// SPDX-License-Identifier: GPL-3.0-or-later
// The file layer's POSIX half: descriptors from open(2), positioned pread/pwrite, fsync of files and
// folders, renames that do or do not replace, and readdir.

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_io_system.h"

namespace bw::os {

namespace {

int Retrying(int (*call)(const char*, int, mode_t), const char* path, int flags, mode_t mode) {
    int fd;
    do {
        fd = call(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int OpenCall(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

const char* KindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return nullptr;
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

std::filesystem::path FsPath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8OfPath(const std::filesystem::path& path) { return path.native(); }

const char* ErrnoReason(int err) { return std::strerror(err); }

int OpenDescriptor(const std::string& path, File::Mode mode) {
    if (mode == File::Mode::Create) {
        return Retrying(OpenCall, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }
    // O_NONBLOCK: a FIFO or a device at the path opens at once rather than waiting for a writer, and
    // O_NOCTTY: a terminal does not become the program's; the caller looks at the descriptor and refuses
    // either. For a regular file the flag changes nothing, and it is cleared anyway: of the status flags
    // the open set it is the only one, so one F_SETFL of none clears it.
    const int access = mode == File::Mode::Read ? O_RDONLY : O_RDWR;
    const int fd = Retrying(OpenCall, path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd >= 0) (void)::fcntl(fd, F_SETFL, 0);
    return fd;
}

int CreateNewDescriptor(const std::string& path) {
    return Retrying(OpenCall, path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

const char* NonRegularKind(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return "not a regular file";
    return KindOfMode(info.st_mode);
}

// Opening cannot block, take a terminal or change a device here, so the descriptor alone decides.
const char* NonRegularKindBeforeOpening(const std::string&) { return nullptr; }

const char* NonRegularKindAt(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return nullptr;
    return KindOfMode(info.st_mode);
}

long long TransferAt(int fd, std::uint64_t offset, void* buffer, std::size_t size, bool write) {
    ssize_t n;
    do {
        n = write ? ::pwrite(fd, buffer, size, static_cast<off_t>(offset))
                  : ::pread(fd, buffer, size, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    return n;
}

int TruncateDescriptor(int fd, std::uint64_t size) {
    int result;
    do {
        result = ::ftruncate(fd, static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    return result;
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

std::uint64_t NextData(int fd, std::uint64_t offset, std::uint64_t size) {
#ifdef SEEK_DATA
    const off_t found = ::lseek(fd, static_cast<off_t>(offset), SEEK_DATA);
    if (found >= 0) return static_cast<std::uint64_t>(found);
    if (errno == ENXIO) return size;  // nothing but a hole up to the end
#else
    (void)fd;
    (void)size;
#endif
    return offset;
}

void KeepOwnerAndMode(int fd, const std::string& like) {
    struct stat info {};
    if (::stat(like.c_str(), &info) != 0) return;
    // Owner first: changing it may clear the set-user-ID bits, which the mode then puts back. Only root
    // may give the file to another owner; a member of the group may still keep the group. Failing both,
    // the new file belongs to the user who saves it, as any new file does.
    [[maybe_unused]] const bool kept =
        ::fchown(fd, info.st_uid, info.st_gid) == 0 || ::fchown(fd, static_cast<uid_t>(-1), info.st_gid) == 0;
    (void)::fchmod(fd, info.st_mode & 07777);
}

int ReplaceDurably(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int RenameNoReplace(const std::string& from, const std::string& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    // A hard link fails on an existing name; file systems without hard links get a look and a rename.
    if (::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str());
    if (errno == EEXIST) return -1;
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

int SyncFolder(const std::string& folder) {
    const int fd =
        Retrying(OpenCall, folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return -1;
    // Some file systems cannot sync a folder (EINVAL); their renames are as durable as they get.
    const int synced = ::fsync(fd) == 0 || errno == EINVAL ? 0 : -1;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return synced;
}

std::string ResolveLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n <= 0) return current;
        target.resize(static_cast<std::size_t>(n));
        if (target.front() != '/') {
            const std::string folder = ParentFolder(current);
            target = folder.empty() ? target : JoinPath(folder, target);
        }
        current = target;
    }
    return current;
}

// The lock belongs to the open file, which the second descriptor keeps open when fd is closed.
TemporaryHold HoldTemporary(int fd) {
    (void)::flock(fd, LOCK_EX | LOCK_NB);
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

void ReleaseTemporary(TemporaryHold hold) {
    if (hold != kNoHold) ::close(hold);
}

int RenameHeld(TemporaryHold, const std::string& from, const std::string& to, bool replace) {
    return replace ? ReplaceDurably(from, to) : RenameNoReplace(from, to);
}

void RemoveIfAbandoned(const std::string& path) {
    const int fd = Retrying(OpenCall, path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        ::unlink(path.c_str());
    }
    ::close(fd);
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

int ModifiedTime(const std::string& path, std::time_t& when) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return -1;
    when = info.st_mtime;
    return 0;
}

// readdir directly: the entry type comes with the name, so a folder of thousands of files is listed
// without a stat for each (only links and file systems that give no type need one).
Status VisitEntries(const std::string& folder, NameFilter wanted, const FolderVisitor& visit) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return Error{folder, std::string("could not list the folder: ") + std::strerror(errno)};
    errno = 0;
    while (const dirent* found = ::readdir(dir)) {
        const std::string_view name = found->d_name;
        if (name == "." || name == ".." || (wanted && !wanted(name))) {
            errno = 0;
            continue;
        }
        FolderEntryView entry;
        entry.name = name;
        entry.hidden = name.front() == '.';
        unsigned char type = found->d_type;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat info {};
            const std::string full = folder + "/" + std::string(name);
            type = ::stat(full.c_str(), &info) != 0 ? DT_UNKNOWN
                   : S_ISREG(info.st_mode)          ? DT_REG
                   : S_ISDIR(info.st_mode)          ? DT_DIR
                                                    : DT_UNKNOWN;
        }
        entry.regularFile = type == DT_REG;
        entry.folder = type == DT_DIR;
        visit(entry);
        errno = 0;
    }
    const int listError = errno;
    ::closedir(dir);
    if (listError != 0) {
        return Error{folder, std::string("could not list the folder: ") + std::strerror(listError)};
    }
    return {};
}

bool IsHiddenFile(const std::string& path) {
    const std::string name = BaseName(path);
    return !name.empty() && name[0] == '.';
}

}  // namespace bw::os
