// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What each platform supplies to the file layer, in file_io_posix.cpp or file_io_windows.cpp; file_io.cpp
// is written once against it. Files are the C runtime's descriptors on both. Functions that give an int
// follow the C convention: -1 (or nonzero) on failure with errno set.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_io.h"

namespace bw::os {

// The path as the system's file functions take it. A path that is not valid UTF-8 names no file on
// Windows: it becomes the empty path, which every operation refuses.
std::filesystem::path FsPath(const std::string& utf8);

int OpenDescriptor(const std::string& path, File::Mode mode);
// One read or write of up to size bytes at offset; gives the count moved.
long long TransferAt(int fd, std::uint64_t offset, void* buffer, std::size_t size, bool write);
int SyncDescriptor(int fd);
int CloseDescriptor(int fd);
int DescriptorSize(int fd, std::uint64_t& size);

// Hands the wanted entries of a folder to visit (the fault seam has been asked already).
Status VisitEntries(const std::string& folder, NameFilter wanted, const FolderVisitor& visit);

// Whether the system counts the file at path as hidden: a dot file on Unix, the hidden or system
// attribute on Windows.
bool IsHiddenFile(const std::string& path);

}  // namespace bw::os
