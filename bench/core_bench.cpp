// SPDX-License-Identifier: GPL-3.0-or-later
// The core's file work against the system calls that the same bytes need at the least, measured side
// by side: opening and scanning, the check's worst case, writing a patch file, and scanning a Maps
// folder of 20,000 files.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <strings.h>
#include <unistd.h>

#include "check/consistency_check.h"
#include "mapfiles/demo_campaign.h"
#include "mapfiles/roster_scan.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"
#include "ratio_reporter.h"

namespace bw::bench {
namespace {

namespace fs = std::filesystem;

std::string BenchFolder(const std::string& name) {
    const fs::path folder =
        fs::temp_directory_path() / ("brindlewick-bench-" + std::to_string(getpid())) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string();
}

const std::string& DemoFolder() {
    static const std::string folder = [] {
        const std::string f = BenchFolder("demo");
        if (!WriteCampaign(BuildDemoCampaign(), f).ok()) std::abort();
        return f;
    }();
    return folder;
}

// The Maps folder of 20,000 files, 43 of them map files.
const std::string& CrowdedFolder() {
    static const std::string folder = [] {
        const std::string f = BenchFolder("crowded");
        Campaign c = BuildDemoCampaign();
        while (c.maps.size() < 43) {
            CampaignMap extra = c.maps.back();
            extra.records.Header.MapIndex = static_cast<std::uint8_t>(c.maps.size());
            extra.fileName = "Extra" + std::to_string(c.maps.size()) + ".btd";
            c.maps.push_back(extra);
        }
        if (!WriteCampaign(c, f).ok()) std::abort();
        const std::string maps = JoinPath(f, "Maps");
        for (int i = 0; static_cast<std::size_t>(i) < 20000 - c.maps.size(); ++i) {
            const int fd =
                ::open(JoinPath(maps, "tile" + std::to_string(i) + ".dat").c_str(), O_CREAT | O_WRONLY, 0644);
            ::close(fd);
        }
        return f;
    }();
    return folder;
}

void BM_OpenAndScan(benchmark::State& state) {
    StrategicData data;
    data.GameFolder = DemoFolder() + "/";
    for (auto _ : state) {
        if (!ReadExeTables(data).ok()) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(RefreshMapList(data));
    }
}

// The least the same work needs: four positioned reads of the executable, one listing of the Maps
// folder, and one open / 325-byte read / close per map file.
void BareOpenAndScan(const std::string& game, bool readExe) {
    std::uint8_t buffer[kConnectionBlock.size];
    if (readExe) {
        const int exe = ::open((game + "/CC4.EXE").c_str(), O_RDONLY);
        for (const TableBlock& block : kTableBlocks) {
            if (::pread(exe, buffer, block.size, block.exeOffset) != static_cast<ssize_t>(block.size))
                std::abort();
        }
        ::close(exe);
    }
    const std::string maps = game + "/Maps/";
    DIR* dir = ::opendir(maps.c_str());
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".btd") == 0) names.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : names) {
        const int fd = ::open((maps + name).c_str(), O_RDONLY);
        if (::pread(fd, buffer, 325, 0) != 325) std::abort();
        ::close(fd);
    }
}

void BM_OpenAndScanBaseline(benchmark::State& state) {
    for (auto _ : state) BareOpenAndScan(DemoFolder(), true);
}

// Every slot an exit and every link present both ways, so that each exit runs all three link rules:
// map a exits to a+1..a+5 and a-1..a-5, and the way back sits late in the other map's slots.
StrategicData WorstCaseForTheCheck() {
    StrategicData data;
    for (int a = 0; a < kMapCount; ++a) {
        for (int b = 0; b < kMapCount; ++b) data.Connections(a, b) = 0;
        for (int k = 1; k <= 5; ++k) {
            data.ExitLinks(a, k - 1) = (a + k) % kMapCount;
            data.ExitLinks(a, k + 4) = (a - k + kMapCount) % kMapCount;
        }
        data.StrMap[static_cast<std::size_t>(a)] = StrMapEntry{0, 0, 0, 1, 1, 1, 1};
        data.Roster.Insert(ThreeDigits(a) + " map.btd");
    }
    for (StrArrowEntry& arrow : data.StrArrow) arrow = StrArrowEntry{0, 0, 0, 1, 1, 1, 1};
    if (!CheckStrategicData(data).empty()) std::abort();
    return data;
}

void BM_CheckWorstCase(benchmark::State& state) {
    const StrategicData data = WorstCaseForTheCheck();
    for (auto _ : state) benchmark::DoNotOptimize(CheckStrategicData(data));
}

// The same cells read in the same order, with nothing else done.
void BM_CheckWorstCaseBaseline(benchmark::State& state) {
    const StrategicData data = WorstCaseForTheCheck();
    for (auto _ : state) {
        long sum = 0;
        for (int m = 0; m < kMapCount; ++m) {
            for (int v = 0; v < kVictoryLocationCount; ++v) {
                const int d = data.ExitLinks(m, v);
                sum += data.Connections(m, d) + data.Connections(d, m);
                for (int k = 0; k < kVictoryLocationCount; ++k) {
                    if (data.ExitLinks(d, k) == m) break;
                    ++sum;
                }
            }
            sum +=
                data.Hotspots[static_cast<std::size_t>(m)].X + data.StrMap[static_cast<std::size_t>(m)].Width;
        }
        for (const StrArrowEntry& a : data.StrArrow) sum += a.Left + a.Width;
        benchmark::DoNotOptimize(sum);
    }
}

void BM_WritePatchFile(benchmark::State& state) {
    const std::string path = BenchFolder("patch") + "/mod.bwp";
    StrategicData data;
    for (auto _ : state) {
        if (!WritePatchFile(data, path).ok()) state.SkipWithError("write failed");
    }
}

void BM_WritePatchFileBaseline(benchmark::State& state) {
    const std::string folder = BenchFolder("patch-bare");
    const std::string temp = folder + "/.mod.tmp";
    const std::string path = folder + "/mod.bwp";
    const TablesImage image = EncodeTables(ExeTables{});
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (::write(fd, image.data(), image.size()) != static_cast<ssize_t>(image.size())) std::abort();
        ::fsync(fd);
        ::close(fd);
        ::rename(temp.c_str(), path.c_str());
    }
}

void BM_ScanCrowdedFolder(benchmark::State& state) {
    StrategicData data;
    data.GameFolder = CrowdedFolder();
    for (auto _ : state) benchmark::DoNotOptimize(RefreshMapList(data));
}

void BM_ScanCrowdedFolderBaseline(benchmark::State& state) {
    for (auto _ : state) BareOpenAndScan(CrowdedFolder(), false);
}

BENCHMARK(BM_OpenAndScan);
BENCHMARK(BM_OpenAndScanBaseline);
BENCHMARK(BM_CheckWorstCase);
BENCHMARK(BM_CheckWorstCaseBaseline);
BENCHMARK(BM_WritePatchFile);
BENCHMARK(BM_WritePatchFileBaseline);
BENCHMARK(BM_ScanCrowdedFolder);
BENCHMARK(BM_ScanCrowdedFolderBaseline);

}  // namespace
}  // namespace bw::bench

int main(int argc, char** argv) {
    return bw::bench::RunComparisons(
        argc, argv,
        {
            {"open-and-scan", "BM_OpenAndScan", "BM_OpenAndScanBaseline", 1.3},
            {"check-worst-case", "BM_CheckWorstCase", "BM_CheckWorstCaseBaseline", 3.0},
            {"write-patch-file", "BM_WritePatchFile", "BM_WritePatchFileBaseline", 1.3},
            {"scan-20000-files", "BM_ScanCrowdedFolder", "BM_ScanCrowdedFolderBaseline", 1.5},
        });
}
