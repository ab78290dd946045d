// SPDX-License-Identifier: GPL-3.0-or-later
// Edges of the roster's order and of the difference texts.

#include <gtest/gtest.h>

#include "model/strategic_data.h"
#include "model/table_diff.h"

namespace bw {
namespace {

// Texts equal but for letter case keep the order they came in, so the list is the same on every run.
TEST(RosterOrder, TextsEqualButForCaseKeepTheOrderTheyCameIn) {
    for (const bool upperFirst : {true, false}) {
        MapRoster roster;
        roster.Insert("001 b.btd");
        roster.Insert(upperFirst ? "000 ASH.btd" : "000 ash.btd");
        roster.Insert(upperFirst ? "000 ash.btd" : "000 ASH.btd");
        const std::vector<std::string> expected =
            upperFirst ? std::vector<std::string>{"000 ASH.btd", "000 ash.btd", "001 b.btd"}
                       : std::vector<std::string>{"000 ash.btd", "000 ASH.btd", "001 b.btd"};
        EXPECT_EQ(roster.Texts(), expected);
    }
}

// Only 0 to 80 name arrows; 81, one past the last, is shown as the number it is.
TEST(DiffTexts, AConnectionCellPastTheLastArrowIsAValue) {
    ExeTables a;
    a.Connections.cells.fill(kNoConnection);
    ExeTables b = a;
    b.Connections(0, 1) = 81;
    b.Connections(0, 2) = 80;
    EXPECT_EQ(DescribeDifferences(a, b), (std::vector<std::string>{"connection 0 -> 1: none -> value 81",
                                                                   "connection 0 -> 2: none -> arrow 80"}));
}

}  // namespace
}  // namespace bw
