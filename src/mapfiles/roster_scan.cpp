// SPDX-License-Identifier: GPL-3.0-or-later
#include "mapfiles/roster_scan.h"

#include <algorithm>
#include <map>
#include <span>

#include "mapfiles/btd_records.h"
#include "platform/file_io.h"
#include "platform/text.h"

namespace bw {

namespace {

bool HasMapFileExtension(std::string_view name) { return HasExtensionIgnoringCase(name, kMapFileExtension); }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// "NNN name", as ThreeDigits writes the index, without a formatted print for each of 43 files.
std::string RosterText(int index, const std::string& name) {
    std::string text;
    text.reserve(4 + name.size());
    text += static_cast<char>('0' + index / 100 % 10);
    text += static_cast<char>('0' + index / 10 % 10);
    text += static_cast<char>('0' + index % 10);
    text += ' ';
    text += name;
    return text;
}

// The names ranked past the kept ones that the warning spells out; the rest are only counted.
constexpr std::size_t kLeftOutNamed = 3;

// "1234" as "1,234".
std::string WithThousands(std::size_t count) {
    const std::string digits = std::to_string(count);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

// The first kMapCount names of a listing in listing order, and the few after them that a warning
// names. A bounded selection: the candidates are kept in a heap whose top is the last of them, so a
// further name costs one comparison with that top and is copied only when it takes the top's place;
// the listing is never kept or sorted whole.
class Selection {
  public:
    void Offer(const FolderEntryView& entry) {
        if (!entry.regularFile || entry.hidden) return;
        ++total_;
        if (heap_.size() < kWanted) {
            heap_.emplace_back(entry.name);
            std::push_heap(heap_.begin(), heap_.end(), Order);
        } else if (ListingOrder(entry.name, heap_.front())) {
            std::pop_heap(heap_.begin(), heap_.end(), Order);
            heap_.back().assign(entry.name);
            std::push_heap(heap_.begin(), heap_.end(), Order);
        }
    }

    // Sorts the candidates; then kept() and named() give them.
    void Finish() { std::sort_heap(heap_.begin(), heap_.end(), Order); }

    std::span<const std::string> Kept() const {
        return std::span(heap_).first(std::min<std::size_t>(kMapCount, heap_.size()));
    }
    std::span<const std::string> Named() const { return std::span(heap_).subspan(Kept().size()); }
    std::size_t LeftOut() const { return total_ - Kept().size(); }

  private:
    static constexpr std::size_t kWanted = static_cast<std::size_t>(kMapCount) + kLeftOutNamed;
    static bool Order(const std::string& a, const std::string& b) { return ListingOrder(a, b); }

    std::vector<std::string> heap_;
    std::size_t total_ = 0;
};

// unread: how many of the kept files could not be read. The game takes the first names too, whether
// their files can be read or not, so such a file still takes its place and is not made up for.
std::string LeftOutProblem(const Selection& selection, std::size_t unread) {
    std::string text = "Only the first " + std::to_string(kMapCount) + " map files are ";
    if (unread == 0) {
        text += "used; left out: ";
    } else {
        text += "taken, " + std::to_string(unread) + " of which cannot be read, so " +
                std::to_string(selection.Kept().size() - unread) + " are listed; left out: ";
    }
    const std::span<const std::string> named = selection.Named();
    for (std::size_t i = 0; i < named.size(); ++i) text += (i == 0 ? "" : ", ") + named[i];
    if (selection.LeftOut() > named.size())
        text += " \u2026 and " + WithThousands(selection.LeftOut() - named.size()) + " more";
    return text;
}

}  // namespace

// One pass over the two names: a crowded folder compares thousands of them.
bool ListingOrder(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(UpperAscii(a[i]));
        const auto y = static_cast<unsigned char>(UpperAscii(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::string FindMapsFolder(const std::string& gameFolder) {
    // The usual spelling first, so that the game folder is listed only when that is missing.
    std::string usual = JoinPath(gameFolder, kMapsFolderName);
    if (IsFolder(usual)) return usual;
    Result<std::vector<FolderEntry>> listing = ListFolder(gameFolder);
    if (!listing) return {};
    std::vector<std::string> candidates;
    for (const FolderEntry& entry : *listing) {
        if (!entry.folder || !EqualsIgnoringCase(entry.name, kMapsFolderName)) continue;
        candidates.push_back(entry.name);
    }
    if (candidates.empty()) return {};
    return JoinPath(gameFolder, *std::min_element(candidates.begin(), candidates.end(), ListingOrder));
}

std::string BeyondTheLastMapProblem(const std::string& name, int mapIndex) {
    return name + ": its map index " + std::to_string(mapIndex) + " is beyond the last map (" +
           std::to_string(kMapCount - 1) + "), so its exits are not used.";
}

IndexProblems IndexProblemsOf(const MapRoster& roster) {
    IndexProblems problems;
    std::map<int, int> files;  // index: how many files carry it
    for (const std::string& text : roster.Texts()) ++files[MapIndexFromItem(text)];
    int highest = -1;  // the highest index a map can have that a file carries
    for (const auto& [index, count] : files) {
        if (count > 1) problems.shared.push_back(index);
        if (index >= kMapCount) {
            problems.beyond.push_back(index);
        } else {
            highest = std::max(highest, index);
        }
    }
    for (int index = 0; index < highest; ++index) {
        if (!files.contains(index)) problems.missing.push_back(index);
    }
    return problems;
}

bool RosterPositionsMatchIndices(const MapRoster& roster) {
    for (int p = 0; p < roster.Count(); ++p) {
        if (MapIndexFromItem(roster.At(p)) != p) return false;
    }
    return true;
}

ScanReport RefreshMapList(StrategicData& data) {
    ScanReport report;
    data.Roster.Clear();
    data.ExitLinks.cells.fill(kNoExit);

    // The usual spelling is listed at once; only when that fails is the folder looked for.
    std::string mapsFolder = JoinPath(data.GameFolder, kMapsFolderName);
    Selection selection;
    const auto offer = [&selection](const FolderEntryView& entry) { selection.Offer(entry); };
    Status listed = VisitFolder(mapsFolder, HasMapFileExtension, offer);
    if (!listed) {
        mapsFolder = FindMapsFolder(data.GameFolder);
        if (mapsFolder.empty()) {
            report.problems.push_back("No Maps folder was found in " + data.GameFolder +
                                      ", so no map is listed.");
            report.unreadable.push_back(report.problems.back());
            return report;
        }
        selection = Selection{};
        listed = VisitFolder(mapsFolder, HasMapFileExtension, offer);
    }
    if (!listed) {
        report.problems.push_back(listed.error().Text());
        report.unreadable.push_back(report.problems.back());
        return report;
    }
    selection.Finish();

    // One path buffer for every file: the folder's part is kept, the name replaced.
    std::string path = JoinPath(mapsFolder, "");
    const std::size_t folderPart = path.size();
    for (const std::string& name : selection.Kept()) {
        path.resize(folderPart);
        path += name;
        Result<BtdHead> records = ReadBtdLocations(path);
        if (!records) {
            report.problems.push_back(records.error().Text() + "; it is not listed.");
            report.unreadable.push_back(report.problems.back());
            continue;
        }
        const int m = records->Header.MapIndex;
        if (m < kMapCount) {
            for (int v = 0; v < kVictoryLocationCount; ++v) {
                data.ExitLinks(m, v) = ExitLinkOf(records->Locations[static_cast<std::size_t>(v)]);
            }
        } else {
            report.problems.push_back(BeyondTheLastMapProblem(name, m));
        }
        data.Roster.Insert(RosterText(m, name));
    }
    if (selection.LeftOut() > 0) {
        const std::size_t unread = selection.Kept().size() - static_cast<std::size_t>(data.Roster.Count());
        report.problems.insert(report.problems.begin(), LeftOutProblem(selection, unread));
    }
    report.positionsDisagree = !RosterPositionsMatchIndices(data.Roster);
    report.indices = IndexProblemsOf(data.Roster);
    return report;
}

}  // namespace bw
