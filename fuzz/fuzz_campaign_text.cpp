// SPDX-License-Identifier: GPL-3.0-or-later
// Reading any text as a campaign's JSON either refuses it with at least one problem, or accepts it
// without one; what it accepts is written back and read again to the very same values. The first
// byte chooses the kind of file: even for campaign.json, odd for a map file's text.

#include <string_view>

#include "campaign_text/campaign_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bw;
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    TextProblems problems;
    if (data[0] % 2 == 0) {
        const std::optional<CampaignTables> campaign = ParseCampaignJson(text, "campaign.json", problems);
        if (campaign.has_value() == !problems.empty()) __builtin_trap();
        if (!campaign) return 0;
        TextProblems again;
        const std::optional<CampaignTables> back =
            ParseCampaignJson(CampaignJson(*campaign), "campaign.json", again);
        if (!back || !again.empty() || !(*back == *campaign)) __builtin_trap();
    } else {
        const std::optional<BtdRecords> records = ParseMapFileJson(text, "map.json", problems);
        if (records.has_value() == !problems.empty()) __builtin_trap();
        if (!records) return 0;
        TextProblems again;
        const std::optional<BtdRecords> back = ParseMapFileJson(MapFileJson(*records), "map.json", again);
        if (!back || !again.empty() || !(*back == *records)) __builtin_trap();
    }
    return 0;
}
