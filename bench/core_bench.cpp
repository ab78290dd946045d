// SPDX-License-Identifier: GPL-3.0-or-later
// The core's file work against the system calls that the same bytes need at the least, timed in
// alternation: opening and scanning the largest campaign, the check's worst case, writing a patch
// file, and scanning Maps folders of 20,000 files.

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "check/consistency_check.h"
#include "full_campaign.h"
#include "mapfiles/roster_scan.h"
#include "model/table_blocks.h"
#include "paired_runner.h"
#include "platform/file_io.h"

namespace bw::bench {
namespace {

// The paths of the full campaign's 43 map files in a Maps folder.
std::vector<std::string> MapPaths(const std::string& maps) {
    std::vector<std::string> paths;
    for (const CampaignMap& map : BuildFullCampaign().maps) paths.push_back(maps + "/" + map.fileName);
    return paths;
}

// The full campaign plus empty files up to 20,000 in all, named to come after its map files, so that
// the scan keeps the campaign's 43. With `mapFiles` they are map files too.
std::string CrowdedFolder(const char* name, bool mapFiles) {
    const std::string folder = BenchFolder(name);
    if (!WriteCampaign(BuildFullCampaign(), folder).ok()) std::abort();
    const std::string maps = JoinPath(folder, "Maps");
    for (int i = kMapCount; i < 20000; ++i) {
        const std::string file = maps + "/zz" + std::to_string(i) + (mapFiles ? ".btd" : ".dat");
        const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0) std::abort();
        ::close(fd);
    }
    return folder;
}

bool HasBtdExtension(const char* name) {
    const std::size_t n = std::strlen(name);
    return n > 4 && strcasecmp(name + n - 4, ".btd") == 0;
}

// The least a safe open for reading needs: an open that waits on no FIFO and takes no terminal, and
// one look at what the descriptor is, so that a FIFO, device or folder put where a file was expected is
// refused rather than read (the program promises that for every file it opens).
int OpenRegularForReading(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The least a scan needs: one listing of the Maps folder, looking at each name once and copying none,
// and one safe open / 325-byte read / close per map file it reads.
bool BareScan(const std::string& maps, const std::vector<std::string>& mapPaths) {
    DIR* dir = ::opendir(maps.c_str());
    if (dir == nullptr) return false;
    int wanted = 0;
    while (const dirent* entry = ::readdir(dir)) wanted += HasBtdExtension(entry->d_name);
    ::closedir(dir);
    std::uint8_t buffer[325];
    for (const std::string& path : mapPaths) {
        const int fd = OpenRegularForReading(path);
        if (fd < 0) return false;
        const bool read = ::pread(fd, buffer, sizeof buffer, 0) == static_cast<ssize_t>(sizeof buffer);
        ::close(fd);
        if (!read) return false;
    }
    return wanted >= static_cast<int>(mapPaths.size());
}

// A safe open and the four positioned reads of the executable's table blocks.
bool BareExeRead(const std::string& exe) {
    std::uint8_t buffer[kConnectionBlock.size];
    const int fd = OpenRegularForReading(exe);
    if (fd < 0) return false;
    bool read = true;
    for (const TableBlock& block : kTableBlocks) {
        read = read && ::pread(fd, buffer, block.size, block.exeOffset) == static_cast<ssize_t>(block.size);
    }
    ::close(fd);
    return read;
}

// A scan's two sides over a game folder made by `make` when the comparison is measured.
Comparison ScanComparison(const char* name, std::function<std::string()> make, bool readExe, double goal) {
    struct Folder {
        std::string game, maps;
        std::vector<std::string> paths;
        StrategicData data;
    };
    auto folder = std::make_shared<Folder>();
    Comparison c{name,
                 [folder, readExe] {
                     if (readExe && !ReadExeTables(folder->data).ok()) return false;
                     const ScanReport report = RefreshMapList(folder->data);
                     return folder->data.Roster.Count() == kMapCount &&
                            folder->data.Roster.At(42) == "042 Map42.btd" && !report.positionsDisagree;
                 },
                 [folder, readExe] {
                     return (!readExe || BareExeRead(JoinPath(folder->game, kExeName))) &&
                            BareScan(folder->maps, folder->paths);
                 },
                 goal};
    c.prepare = [folder, make] {
        folder->game = make();
        folder->maps = JoinPath(folder->game, "Maps");
        folder->paths = MapPaths(folder->maps);
        folder->data.GameFolder = folder->game;
        return true;
    };
    return c;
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

// The same cells read in the same order, with nothing else done.
long ReadTheCheckedCells(const StrategicData& data) {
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
        sum += data.Hotspots[static_cast<std::size_t>(m)].X + data.StrMap[static_cast<std::size_t>(m)].Width;
    }
    for (const StrArrowEntry& a : data.StrArrow) sum += a.Left + a.Width;
    return sum;
}

Comparison CheckWorstCase() {
    auto data = std::make_shared<const StrategicData>(WorstCaseForTheCheck());
    return {"check-worst-case", [data] { return CheckStrategicData(*data).empty(); },
            [data] {
                volatile long sum = ReadTheCheckedCells(*data);
                return sum != 0;
            },
            3.0};
}

// The patch file written as the program writes it: a temporary file written, flushed to the disk and
// renamed over the old one; the baseline makes the same system calls directly.
// The least work a durable replace of the patch file needs, with the promises WritePatchFile makes:
// the target looked at once (a link stays a link, a folder or device is refused, the new file gets
// the old one's mode), the folder listed for temporary files that saves killed before their rename
// left behind, a new temporary file made exclusively and locked so that another save's clean-up keeps
// it, written, flushed to disk and renamed over the target, and the folder flushed so that the new
// name survives a power cut.
bool BareDurableReplace(const std::string& folder, const std::string& target, const std::string& temp,
                        const TablesImage& image) {
    struct stat info {};
    const bool existed = ::lstat(target.c_str(), &info) == 0;
    if (existed && !S_ISREG(info.st_mode)) return false;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return false;
    while (::readdir(dir) != nullptr) {
    }
    ::closedir(dir);
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (existed) (void)::fchmod(fd, info.st_mode & 07777);
    const bool written = ::pwrite(fd, image.data(), image.size(), 0) == static_cast<ssize_t>(image.size());
    const bool flushed = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!(locked && written && flushed && closed) || ::rename(temp.c_str(), target.c_str()) != 0)
        return false;
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return false;
    const bool folderFlushed = ::fsync(folderFd) == 0;
    return ::close(folderFd) == 0 && folderFlushed;
}

Comparison WritePatch() {
    const std::string folder = BenchFolder("patch");
    auto data = std::make_shared<StrategicData>();
    const std::string path = folder + "/mod.bwp";
    const std::string temp = folder + "/.bare.tmp";
    const std::string barePath = folder + "/bare.bwp";
    const auto image = std::make_shared<TablesImage>(EncodeTables(ExeTables{}));
    return {"write-patch-file", [data, path] { return WritePatchFile(*data, path).ok(); },
            [folder, temp, barePath, image] { return BareDurableReplace(folder, barePath, temp, *image); },
            1.3};
}

}  // namespace
}  // namespace bw::bench

int main(int argc, char** argv) {
    using namespace bw::bench;
    return RunComparisons(
        argc, argv,
        {ScanComparison("open-and-scan", FullCampaignFolder, true, 1.5), CheckWorstCase(), WritePatch(),
         ScanComparison(
             "scan-20000-files-43-maps", [] { return CrowdedFolder("crowded", false); }, false, 1.2),
         ScanComparison(
             "scan-20000-map-files", [] { return CrowdedFolder("crowded-maps", true); }, false, 1.3)});
}
