// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing cut off or covered: drop-down lists of about twenty rows that scroll and are as wide as their
// texts, controls that fit their texts and do not overlap, and numbers wider than their field shown
// from their start.

#include <QAbstractItemView>
#include <QDialog>
#include <QScrollBar>
#include <QTest>

#include "layout_checks.h"
#include "main_window_fixture.h"

namespace bw::test {
namespace {

using NothingCutOff = MainWindowTest;

// Opens the drop-down by a click, gives how many rows its list shows and whether its texts fit,
// and closes it again.
struct OpenList {
    int rowsShown = 0;
    bool scrolls = false;
    bool textsFit = false;
};

OpenList Measure(QComboBox* combo, const std::function<void(QWidget*)>& click) {
    click(combo);
    QAbstractItemView* view = combo->view();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    OpenList measured;
    const int rowHeight = view->sizeHintForRow(0);
    measured.rowsShown = rowHeight > 0 ? view->viewport()->height() / rowHeight : 0;
    measured.scrolls = view->verticalScrollBar()->maximum() > 0;
    measured.textsFit = true;
    for (int row = 0; row < combo->count(); ++row) {
        const int needed = view->fontMetrics().horizontalAdvance(combo->itemText(row));
        if (needed > view->viewport()->width()) measured.textsFit = false;
    }
    combo->hidePopup();
    return measured;
}

TEST_F(NothingCutOff, TheArrowListShowsAboutTwentyRowsAndScrolls) {
    OpenCampaign(BuildDemoCampaign());
    const OpenList list = Measure(Arrows(), [this](QWidget* w) { Click(w); });
    EXPECT_GE(list.rowsShown, 18);
    EXPECT_LE(list.rowsShown, 21);
    EXPECT_TRUE(list.scrolls) << "81 arrows do not fit in twenty rows";
    EXPECT_TRUE(list.textsFit);
}

TEST_F(NothingCutOff, TheAddConnectionListIsAsWideAsItsLongestMapName) {
    OpenCampaign(BuildDemoCampaign());
    OpenList list;
    WhenModalOpens([&list](QDialog* dialog) {
        auto* combo = dialog->findChild<QComboBox*>("cboLstMaps");
        list = Measure(combo, [dialog](QWidget* w) {
            QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {},
                              w->mapTo(dialog, w->rect().center()));
        });
        EXPECT_EQ(CutOrCovered(dialog), std::vector<std::string>{});
        dialog->reject();
    });
    Click(Button("cmdAddConnection"));
    EXPECT_TRUE(list.textsFit);
    EXPECT_FALSE(list.scrolls) << "twelve maps fit";
}

// The widest destination a map file name of this program can give: three digits, a space, eight of
// the widest letter and the extension in capitals, as a scan may find it.
TEST_F(NothingCutOff, AddConnectionShowsTheWidestMapFileNameWhole) {
    Campaign campaign = BuildDemoCampaign();
    campaign.maps[1].fileName = "WWWWWWWW.BTD";
    OpenCampaign(campaign);
    std::vector<std::string> problems{"the dialog did not open"};
    WhenModalOpens([&problems](QDialog* dialog) {
        auto* combo = dialog->findChild<QComboBox*>("cboLstMaps");
        EXPECT_EQ(combo->itemText(1), "001 WWWWWWWW.BTD");
        combo->setCurrentIndex(1);
        problems = CutOrCovered(dialog);
        dialog->reject();
    });
    Click(Button("cmdAddConnection"));
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(NothingCutOff, NothingInTheMainWindowIsCutOrCovered) {
    EXPECT_EQ(CutOrCovered(window_->centralWidget()), std::vector<std::string>{}) << "empty";
    OpenCampaign(BuildDemoCampaign());
    EXPECT_EQ(CutOrCovered(window_->centralWidget()), std::vector<std::string>{}) << "with the demo open";
}

TEST_F(NothingCutOff, ANumberWiderThanItsFieldShowsItsStartAndTheWholeValueInItsTooltip) {
    Campaign campaign = BuildDemoCampaign();
    campaign.tables.StrMap[0].Left = 1234567890;
    campaign.tables.StrMap[0].Top = -2147483647;
    OpenCampaign(campaign);
    for (const char* name : {"txtMapLeft", "txtMapTop"}) {
        QLineEdit* field = Field(name);
        EXPECT_EQ(field->cursorPosition(), 0) << name << ": the first digits are in view";
        EXPECT_EQ(field->toolTip(), field->text()) << name;
    }
    EXPECT_TRUE(Field("txtMapWidth")->toolTip().isEmpty()) << "a number that fits needs no tooltip";

    ClickListRow(List("lstMaps"), 1);
    EXPECT_TRUE(Field("txtMapLeft")->toolTip().isEmpty()) << "the tooltip follows the text";
}

}  // namespace
}  // namespace bw::test
