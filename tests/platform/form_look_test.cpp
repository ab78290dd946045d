// SPDX-License-Identifier: GPL-3.0-or-later
// A short drop-down list stays as wide as its longest text through every kind of change to its rows:
// after each change its width is the one a measuring of all rows afresh gives.

#include "platform/qt/form_look.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>
#include <QWidget>

namespace bw {
namespace {

// The width of the list with every row measured now.
int MeasuredAfresh(QComboBox& box) {
    QAbstractItemView* view = box.view();
    const int scrollBar = box.count() > box.maxVisibleItems()
                              ? view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view)
                              : 0;
    return view->sizeHintForColumn(0) + scrollBar +
           2 * view->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4;
}

QString Text(int length) { return QString(length, QLatin1Char('W')); }

struct Changes {
    const char* name;
    std::function<void(QComboBox&)> apply;
};

class ShortListWidth : public ::testing::TestWithParam<Changes> {};

TEST_P(ShortListWidth, IsTheWidthOfItsLongestTextAfterEveryChange) {
    QWidget window;
    UseFormFont(&window);
    auto* box = new QComboBox(&window);
    box->addItems({QString(), QString()});  // blank rows: their measure depends on the delegate
    UseShortDropDownList(box);
    ASSERT_EQ(box->view()->minimumWidth(), MeasuredAfresh(*box)) << "before the change";
    GetParam().apply(*box);
    EXPECT_EQ(box->view()->minimumWidth(), MeasuredAfresh(*box));
}

const Changes kChanges[] = {
    {"RowsAddedOneByOneGrowingAndShrinking",
     [](QComboBox& box) {
         for (int length : {2, 9, 4, 30, 1, 12}) box.addItem(Text(length));
     }},
    {"ALongerRowInsertedFirst", [](QComboBox& box) { box.insertItem(0, Text(40)); }},
    {"ManyRowsAtOnceSoThatTheListScrolls",
     [](QComboBox& box) {
         QStringList rows;
         for (int i = 0; i < 60; ++i) rows << Text(i % 17);
         box.insertItems(1, rows);
     }},
    {"TheLongestRowRemoved",
     [](QComboBox& box) {
         box.addItem(Text(25));
         box.removeItem(box.count() - 1);
     }},
    {"ARowsTextChangedToALongerOne", [](QComboBox& box) { box.setItemText(0, Text(33)); }},
    {"ARowsTextChangedToAShorterOne",
     [](QComboBox& box) {
         box.addItem(Text(28));
         box.setItemText(box.count() - 1, Text(1));
     }},
    {"ClearedAndFilledAgain",
     [](QComboBox& box) {
         box.addItem(Text(30));
         box.clear();
         box.addItem(Text(6));
         box.addItem(Text(2));
     }},
    {"BlankRowsShownAsDashesAfterFilling", [](QComboBox& box) { ShowBlankRowsAsDashes(&box); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, ShortListWidth, ::testing::ValuesIn(kChanges),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace bw
