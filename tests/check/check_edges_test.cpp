// SPDX-License-Identifier: GPL-3.0-or-later
// Edges of the check's link rules that a narrower loop would miss.

#include <gtest/gtest.h>

#include "check/consistency_check.h"
#include "demo_data.h"

namespace bw {
namespace {

// Map b's way back to a moved to its last victory location: the search for it looks at all ten.
TEST(CheckEdges, TheWayBackIsFoundInTheLastVictoryLocation) {
    StrategicData data = test::DemoData();
    const int a = 0;
    int b = -1;
    for (int v = 0; v < kVictoryLocationCount && b < 0; ++v) {
        const int d = data.ExitLinks(a, v);
        if (d >= 0 && d < kMapCount) b = d;
    }
    ASSERT_GE(b, 0) << "the demo's first map has an exit to another map";
    int back = -1;
    for (int k = 0; k < kVictoryLocationCount; ++k) {
        if (data.ExitLinks(b, k) == a) back = k;
    }
    ASSERT_GE(back, 0);
    std::swap(data.ExitLinks(b, back), data.ExitLinks(b, kVictoryLocationCount - 1));
    for (int k = 0; k < kVictoryLocationCount - 1; ++k) ASSERT_NE(data.ExitLinks(b, k), a);
    EXPECT_EQ(CheckStrategicData(data), "");
    data.ExitLinks(b, kVictoryLocationCount - 1) = kNoExit;
    EXPECT_NE(CheckStrategicData(data), "") << "without it the link has no way back";
}

}  // namespace
}  // namespace bw
