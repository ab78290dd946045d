#include "fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace bw::test {

namespace fs = std::filesystem;

std::string FreshFolder(const std::string& suffix) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "no-test";
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    const fs::path folder = fs::path(BW_FIXTURE_ROOT) / (name + suffix);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string();
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string WriteCampaignFixture(const Campaign& campaign, const std::string& suffix) {
    const std::string folder = FreshFolder(suffix);
    const Status written = WriteCampaign(campaign, folder);
    EXPECT_TRUE(written.ok()) << (written.ok() ? "" : written.error().Text());
    return folder;
}

std::map<std::string, std::vector<std::uint8_t>> SnapshotFolder(const std::string& folder) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).string()] = ReadBytes(entry.path().string());
        }
    }
    return files;
}

FileFaultInjector::FileFaultInjector() : previous_(SetFileFaults(this)) {}

FileFaultInjector::FileFaultInjector(FileOp op, int failAt, std::string pathFilter)
    : previous_(SetFileFaults(this)), op_(op), failAt_(failAt), pathFilter_(std::move(pathFilter)) {}

FileFaultInjector::~FileFaultInjector() { SetFileFaults(previous_); }

bool FileFaultInjector::ShouldFail(FileOp op, const std::string& path) {
    if (path.find(pathFilter_) == std::string::npos) return false;
    const int n = ++counts_[op];
    if (failAt_ > 0 && op == op_ && n == failAt_) {
        fired_ = true;
        return true;
    }
    return false;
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
