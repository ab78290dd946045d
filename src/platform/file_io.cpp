// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_io.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/file_io_system.h"
#include "platform/text.h"

namespace bw {
namespace fs = std::filesystem;

namespace {

FileFaults* g_faults = nullptr;

bool Injected(FileOp op, const std::string& path) { return g_faults && g_faults->ShouldFail(op, path); }

Error InjectedError(FileOp op, const std::string& path) {
    return Error{path, std::string("could not ") + FileOpName(op) + " the file (simulated failure)"};
}

Error ErrnoError(const std::string& path, const char* what, int err) {
    return Error{path, std::string(what) + ": " + std::strerror(err)};
}

void ReportMoved(FileOp op, const std::string& path, std::size_t bytes) {
    if (g_faults) g_faults->Moved(op, path, bytes);
}

using os::FsPath;

std::string Utf8Of(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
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
    }
    return "use";
}

FileFaults* SetFileFaults(FileFaults* faults) {
    FileFaults* previous = g_faults;
    g_faults = faults;
    return previous;
}

Result<File> File::Open(const std::string& path, Mode mode) {
    if (Injected(FileOp::Open, path)) return InjectedError(FileOp::Open, path);
    const int fd = os::OpenDescriptor(path, mode);
    if (fd < 0) return ErrnoError(path, "could not open the file", errno);
    return File(fd, path);
}

File::File(File&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) { other.fd_ = -1; }

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) os::CloseDescriptor(fd_);
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

File::~File() {
    if (fd_ >= 0) os::CloseDescriptor(fd_);
}

Result<std::size_t> File::ReadUpTo(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (Injected(FileOp::Read, path_)) return InjectedError(FileOp::Read, path_);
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
    if (*got < out.size()) {
        return Error{path_, "the file is too short: " + std::to_string(out.size()) + " bytes at offset " +
                                std::to_string(offset) + " are needed"};
    }
    return {};
}

Status File::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) {
    if (Injected(FileOp::Write, path_)) return InjectedError(FileOp::Write, path_);
    std::size_t put = 0;
    while (put < data.size()) {
        auto* from = const_cast<std::uint8_t*>(data.data() + put);
        const long long n = os::TransferAt(fd_, offset + put, from, data.size() - put, true);
        if (n <= 0) return ErrnoError(path_, "could not write", n < 0 ? errno : ENOSPC);
        put += static_cast<std::size_t>(n);
    }
    ReportMoved(FileOp::Write, path_, put);
    return {};
}

Status File::Flush() {
    if (Injected(FileOp::Flush, path_)) return InjectedError(FileOp::Flush, path_);
    if (os::SyncDescriptor(fd_) != 0) return ErrnoError(path_, "could not write to the disk", errno);
    return {};
}

Status File::Close() {
    const int fd = fd_;
    fd_ = -1;
    if (fd < 0) return {};
    if (Injected(FileOp::Close, path_)) {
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

std::string JoinPath(const std::string& folder, const std::string& name) {
    const bool endsInSeparator = !folder.empty() && (folder.back() == kPathSeparator ||
                                                     (kPathSeparator == '\\' && folder.back() == '/'));
    return endsInSeparator ? folder + name : folder + kPathSeparator + name;
}

std::string ParentFolder(const std::string& path) {
    const auto cut = path.find_last_of(kPathSeparator == '/' ? "/" : "\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string BaseName(const std::string& path) {
    const auto cut = path.find_last_of(kPathSeparator == '/' ? "/" : "\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

Result<std::vector<FolderEntry>> ListFolder(const std::string& folder, NameFilter wanted) {
    if (Injected(FileOp::List, folder)) return InjectedError(FileOp::List, folder);
    return os::ListEntries(folder, wanted);
}

bool RegularFileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(FsPath(path), ec) && !os::IsHiddenFile(path);
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(FsPath(path), ec);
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
    const std::string temp = (folder.empty() ? std::string() : folder + kPathSeparator) + "." +
                             BaseName(path) + ".brindlewick-tmp";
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
    std::array<std::uint8_t, std::size_t{64} * 1024> chunk{};
    for (;;) {
        Result<std::size_t> got = file->ReadUpTo(content.size(), chunk);
        if (!got) return got.error();
        content.append(reinterpret_cast<const char*>(chunk.data()), *got);
        if (*got < chunk.size()) return content;
    }
}

Status BackUpBeforeWriting(const std::string& path) {
    const std::string backup = path + ".bak";
    if (!PathExists(path) || PathExists(backup)) return {};
    Result<std::string> content = ReadWholeFile(path);
    Status copied =
        content ? WriteFileReplacing(backup, std::span(reinterpret_cast<const std::uint8_t*>(content->data()),
                                                       content->size()))
                : Status(content.error());
    if (!copied) return Error{backup, "could not make the backup: " + copied.error().reason};
    return {};
}

namespace {

// Writes the kept bytes of every block back and flushes; the file is opened anew when the failure
// was in closing it.
Status RestoreBlocks(const std::string& path, File* open, const std::vector<FileBlock>& original) {
    Result<File> reopened = Error{path, ""};
    if (!open) {
        reopened = File::Open(path, File::Mode::UpdateExisting);
        if (!reopened) return reopened.error();
        open = &reopened.value();
    }
    for (const FileBlock& block : original) {
        if (Status s = open->WriteAt(block.offset, block.bytes); !s) return s;
    }
    if (Status s = open->Flush(); !s) return s;
    return open->Close();
}

Error FailedAndRestored(const Error& failure, const Status& restored, const std::string& path) {
    if (restored.ok()) return Error{failure.path, failure.reason + "; the file was put back as it was"};
    return Error{failure.path, failure.reason + "; putting the file back failed too (" +
                                   restored.error().reason + "), so it may be damaged: the copy " + path +
                                   ".bak holds it as it was"};
}

}  // namespace

Status WriteBlocksInPlace(const std::string& path, std::span<const FileBlock> blocks,
                          std::uint64_t minimumSize) {
    Result<File> file = File::Open(path, File::Mode::UpdateExisting);
    if (!file) return file.error();
    Result<std::uint64_t> size = file->Size();
    if (!size) return size.error();
    if (*size < minimumSize) {
        return Error{path, "the file is too short (" + std::to_string(*size) + " bytes; at least " +
                               std::to_string(minimumSize) + " are needed)"};
    }
    if (Status s = BackUpBeforeWriting(path); !s) return s;

    // What each block replaces, as far as the file reaches today.
    std::vector<std::vector<std::uint8_t>> kept;
    std::vector<FileBlock> original;
    for (const FileBlock& block : blocks) {
        std::vector<std::uint8_t> bytes(block.bytes.size());
        Result<std::size_t> got = file->ReadUpTo(block.offset, bytes);
        if (!got) return got.error();
        bytes.resize(*got);
        kept.push_back(std::move(bytes));
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) original.push_back(FileBlock{blocks[i].offset, kept[i]});

    for (const FileBlock& block : blocks) {
        if (Status s = file->WriteAt(block.offset, block.bytes); !s) {
            return FailedAndRestored(s.error(), RestoreBlocks(path, &file.value(), original), path);
        }
    }
    if (Status s = file->Flush(); !s) {
        return FailedAndRestored(s.error(), RestoreBlocks(path, &file.value(), original), path);
    }
    if (Status s = file->Close(); !s)
        return FailedAndRestored(s.error(), RestoreBlocks(path, nullptr, original), path);
    return {};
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
