#include "platform/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/text.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace bw {
namespace fs = std::filesystem;

namespace {

FileFaults* g_faults = nullptr;

const char* OpName(FileOp op) {
    switch (op) {
        case FileOp::Open: return "open";
        case FileOp::Read: return "read";
        case FileOp::Write: return "write";
        case FileOp::Flush: return "flush";
        case FileOp::Close: return "close";
        case FileOp::Rename: return "rename";
        case FileOp::Remove: return "remove";
        case FileOp::List: return "list";
    }
    return "use";
}

bool Injected(FileOp op, const std::string& path) { return g_faults && g_faults->ShouldFail(op, path); }

Error InjectedError(FileOp op, const std::string& path) {
    return Error{path, std::string("could not ") + OpName(op) + " the file (simulated failure)"};
}

Error ErrnoError(const std::string& path, const char* what, int err) {
    return Error{path, std::string(what) + ": " + std::strerror(err)};
}

void ReportMoved(FileOp op, const std::string& path, std::size_t bytes) {
    if (g_faults) g_faults->Moved(op, path, bytes);
}

fs::path FsPath(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

std::FILE* OpenHandle(const std::string& path, const char* mode) {
#ifdef _WIN32
    const std::wstring wmode(mode, mode + std::strlen(mode));
    return _wfopen(FsPath(path).c_str(), wmode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

bool IsHidden(const fs::directory_entry& entry) {
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(entry.path().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
#else
    const std::string name = Utf8Of(entry.path().filename());
    return !name.empty() && name[0] == '.';
#endif
}

}  // namespace

FileFaults* SetFileFaults(FileFaults* faults) {
    FileFaults* previous = g_faults;
    g_faults = faults;
    return previous;
}

Result<File> File::Open(const std::string& path, Mode mode) {
    if (Injected(FileOp::Open, path)) return InjectedError(FileOp::Open, path);
    const char* flags = mode == Mode::Read ? "rb" : mode == Mode::UpdateExisting ? "r+b" : "wb";
    std::error_code ec;
    if (fs::is_directory(FsPath(path), ec)) return Error{path, "is a folder, not a file"};
    std::FILE* handle = OpenHandle(path, flags);
    if (!handle) return ErrnoError(path, "could not open the file", errno);
    return File(handle, path);
}

File::File(File&& other) noexcept : handle_(other.handle_), path_(std::move(other.path_)) {
    other.handle_ = nullptr;
}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (handle_) std::fclose(handle_);
        handle_ = other.handle_;
        path_ = std::move(other.path_);
        other.handle_ = nullptr;
    }
    return *this;
}

File::~File() {
    if (handle_) std::fclose(handle_);
}

Status File::Seek(std::uint64_t offset, FileOp op) {
#ifdef _WIN32
    const int rc = _fseeki64(handle_, static_cast<__int64>(offset), SEEK_SET);
#else
    const int rc = fseeko(handle_, static_cast<off_t>(offset), SEEK_SET);
#endif
    if (rc != 0) return ErrnoError(path_, op == FileOp::Read ? "could not read" : "could not write", errno);
    return {};
}

Result<std::size_t> File::ReadUpTo(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (Injected(FileOp::Read, path_)) return InjectedError(FileOp::Read, path_);
    if (Status s = Seek(offset, FileOp::Read); !s) return s.error();
    const std::size_t got = std::fread(out.data(), 1, out.size(), handle_);
    if (got < out.size() && std::ferror(handle_)) return ErrnoError(path_, "could not read", errno);
    ReportMoved(FileOp::Read, path_, got);
    return got;
}

Status File::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    Result<std::size_t> got = ReadUpTo(offset, out);
    if (!got) return got.error();
    if (*got < out.size()) {
        return Error{path_, "the file is too short: " + std::to_string(out.size()) + " bytes at offset " +
                                std::to_string(offset) + " are needed"};
    }
    return {};
}

Status File::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) {
    if (Injected(FileOp::Write, path_)) return InjectedError(FileOp::Write, path_);
    if (Status s = Seek(offset, FileOp::Write); !s) return s.error();
    const std::size_t put = std::fwrite(data.data(), 1, data.size(), handle_);
    if (put < data.size()) return ErrnoError(path_, "could not write", errno);
    ReportMoved(FileOp::Write, path_, put);
    return {};
}

Status File::Flush() {
    if (Injected(FileOp::Flush, path_)) return InjectedError(FileOp::Flush, path_);
    if (std::fflush(handle_) != 0) return ErrnoError(path_, "could not write", errno);
#ifdef _WIN32
    if (_commit(_fileno(handle_)) != 0) return ErrnoError(path_, "could not write to the disk", errno);
#else
    if (fsync(fileno(handle_)) != 0 && errno != EINVAL) {
        return ErrnoError(path_, "could not write to the disk", errno);
    }
#endif
    return {};
}

Status File::Close() {
    std::FILE* handle = handle_;
    handle_ = nullptr;
    if (!handle) return {};
    if (Injected(FileOp::Close, path_)) {
        std::fclose(handle);
        return InjectedError(FileOp::Close, path_);
    }
    if (std::fclose(handle) != 0) return ErrnoError(path_, "could not close", errno);
    return {};
}

Result<std::uint64_t> File::Size() {
    std::error_code ec;
    const auto size = fs::file_size(FsPath(path_), ec);
    if (ec) return Error{path_, "could not tell the file's size: " + ec.message()};
    return static_cast<std::uint64_t>(size);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    return folder + kPathSeparator + name;
}

std::string ParentFolder(const std::string& path) {
    const auto cut = path.find_last_of(kPathSeparator == '/' ? "/" : "\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string BaseName(const std::string& path) {
    const auto cut = path.find_last_of(kPathSeparator == '/' ? "/" : "\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

Result<std::vector<FolderEntry>> ListFolder(const std::string& folder) {
    if (Injected(FileOp::List, folder)) return InjectedError(FileOp::List, folder);
    std::error_code ec;
    fs::directory_iterator it(FsPath(folder), ec);
    if (ec) return Error{folder, "could not list the folder: " + ec.message()};
    std::vector<FolderEntry> entries;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return Error{folder, "could not list the folder: " + ec.message()};
        FolderEntry entry;
        entry.name = Utf8Of(it->path().filename());
        std::error_code statError;
        entry.regularFile = it->is_regular_file(statError);
        entry.folder = it->is_directory(statError);
        entry.hidden = IsHidden(*it);
        entries.push_back(std::move(entry));
    }
    if (ec) return Error{folder, "could not list the folder: " + ec.message()};
    return entries;
}

bool RegularFileExists(const std::string& path) {
    std::error_code ec;
    const fs::path p = FsPath(path);
    if (!fs::is_regular_file(p, ec)) return false;
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(p.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
#else
    const std::string name = BaseName(path);
    return name.empty() || name[0] != '.';
#endif
}

bool PathExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(FsPath(path), ec);
}

Status RenameFile(const std::string& from, const std::string& to) {
    if (Injected(FileOp::Rename, to)) return InjectedError(FileOp::Rename, to);
    std::error_code ec;
    fs::rename(FsPath(from), FsPath(to), ec);
    if (ec) return Error{to, "could not replace the file: " + ec.message()};
    return {};
}

Status RemoveFile(const std::string& path) {
    if (Injected(FileOp::Remove, path)) return InjectedError(FileOp::Remove, path);
    std::error_code ec;
    fs::remove(FsPath(path), ec);
    if (ec) return Error{path, "could not remove the file: " + ec.message()};
    return {};
}

Status WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> data) {
    const std::string folder = ParentFolder(path);
    const std::string temp =
        (folder.empty() ? std::string() : folder + kPathSeparator) + "." + BaseName(path) + ".brindlewick-tmp";
    Status written = [&]() -> Status {
        Result<File> file = File::Open(temp, File::Mode::Create);
        if (!file) return Error{path, file.error().reason};
        if (Status s = file->WriteAt(0, data); !s) return Error{path, s.error().reason};
        if (Status s = file->Flush(); !s) return Error{path, s.error().reason};
        if (Status s = file->Close(); !s) return Error{path, s.error().reason};
        return RenameFile(temp, path);
    }();
    if (!written) {
        std::error_code ec;
        fs::remove(FsPath(temp), ec);
    }
    return written;
}

std::string FindNameIgnoringCase(const std::string& folder, const std::string& name) {
    Result<std::vector<FolderEntry>> listing = ListFolder(folder);
    if (!listing) return {};
    std::vector<std::string> matches;
    for (const FolderEntry& entry : *listing) {
        if (entry.name == name) return name;
        if (EqualsIgnoringCase(entry.name, name)) matches.push_back(entry.name);
    }
    if (matches.empty()) return {};
    return *std::min_element(matches.begin(), matches.end(), LessIgnoringCase);
}

Status CreateFolders(const std::string& path) {
    std::error_code ec;
    fs::create_directories(FsPath(path), ec);
    if (ec) return Error{path, "could not create the folder: " + ec.message()};
    return {};
}

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    const fs::path p = fs::absolute(FsPath(path), ec);
    return ec ? path : Utf8Of(p);
}

std::string CurrentFolder() {
    std::error_code ec;
    const fs::path p = fs::current_path(ec);
    return ec ? std::string() : Utf8Of(p);
}

}  // namespace bw
