// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#endif

namespace bw::test {

namespace fs = std::filesystem;

namespace {

// Paths are UTF-8 in the program and its tests; std::filesystem and the streams take them as such
// only through u8string (a plain string means the ANSI code page on Windows).
fs::path FsPath(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string Utf8Of(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

}  // namespace

std::string FreshFolder(const std::string& suffix) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "no-test";
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    // A test registered twice (the window tests under Wine: offscreen and @windows) may run twice at
    // once: each registration has folders of its own.
    if (const char* registration = std::getenv("BW_TEST_SUFFIX")) name += registration;
    name += suffix;
    // Names of tests can differ in letter case alone (Names/cc4_exe, Names/CC4_EXE), which a
    // case-blind file system would give one folder: the exact name's hash keeps them apart.
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char tag[16];
    std::snprintf(tag, sizeof tag, "-%08x", static_cast<unsigned>(hash));
    const fs::path folder = FsPath(BW_FIXTURE_ROOT) / FsPath(name + tag);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return Utf8Of(folder);
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(FsPath(path), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(FsPath(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool RenameForTest(const std::string& from, const std::string& to) {
    const std::string between = to + ".renaming";
    return RenameFile(from, between).ok() && RenameFile(between, to).ok();
}

std::string HideFile(const std::string& path) {
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(FsPath(path).c_str());
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << path;
    EXPECT_TRUE(SetFileAttributesW(FsPath(path).c_str(), attributes | FILE_ATTRIBUTE_HIDDEN)) << path;
    return path;
#else
    const std::string hidden = JoinPath(ParentFolder(path), "." + BaseName(path));
    EXPECT_TRUE(RenameFile(path, hidden).ok()) << path;
    return hidden;
#endif
}

std::string WriteCampaignFixture(const Campaign& campaign, const std::string& suffix) {
    const std::string folder = FreshFolder(suffix);
    const Status written = WriteCampaign(campaign, folder);
    EXPECT_TRUE(written.ok()) << (written.ok() ? "" : written.error().Text());
    return folder;
}

std::map<std::string, std::vector<std::uint8_t>> SnapshotFolder(const std::string& folder) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(FsPath(folder))) {
        if (entry.is_regular_file()) {
            files[Utf8Of(fs::relative(entry.path(), FsPath(folder)))] = ReadBytes(Utf8Of(entry.path()));
        }
    }
    return files;
}

FileFaultInjector::FileFaultInjector() : previous_(SetFileFaults(this)) {}

FileFaultInjector::FileFaultInjector(FileOp op, int failAt, std::string pathFilter, InjectedFault how)
    : previous_(SetFileFaults(this)),
      op_(op),
      failAt_(failAt),
      how_(how),
      pathFilter_(std::move(pathFilter)) {}

FileFaultInjector::~FileFaultInjector() { SetFileFaults(previous_); }

InjectedFault FileFaultInjector::FaultFor(FileOp op, const std::string& path) {
    if (path.find(pathFilter_) == std::string::npos) return {};
    const int n = ++counts_[op];
    if (failAt_ > 0 && op == op_ && n == failAt_) {
        fired_ = true;
        return how_;
    }
    return {};
}

void FileFaultInjector::Moved(FileOp op, const std::string&, std::size_t bytes) {
    if (op == FileOp::Read) {
        bytesRead_ += bytes;
        ++reads_;
    } else if (op == FileOp::Write) {
        bytesWritten_ += bytes;
    }
}

int FileFaultInjector::Count(FileOp op) const {
    const auto it = counts_.find(op);
    return it == counts_.end() ? 0 : it->second;
}

}  // namespace bw::test
