// SPDX-License-Identifier: GPL-3.0-or-later
// A field of the main window that refuses its text blocks a command made in the Strategic Map or
// Problems window, and the open of a file dropped on one of them. The refusal is never hidden: the
// main window comes up with the field focused and its text selected, and the window the user worked
// in says why nothing happened.

#include <functional>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

#include "campaign_views_fixture.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"
#include "platform/qt/qt_text.h"

namespace bw::test {
namespace {

class RefusalFromAnotherWindow : public CampaignViewsTest {
  protected:
    void Activate(QWidget* other) {
        other->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([other] { return QApplication::activeWindow() == other; }));
    }
    // A game file dragged from the file manager, the active window then, and let go on widget.
    void DropFromFileManager(QWidget* widget, const std::string& file) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(nullptr);  // no window of this program is active
        QT_WARNING_POP
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(ToQString(file))});
        const QPoint at = widget->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(widget, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(widget, &drop);
        ASSERT_TRUE(drop.isAccepted());
        QCoreApplication::processEvents();  // the file is opened once the drop has ended
    }
};

TEST_F(RefusalFromAnotherWindow, RaisesTheMainWindowAtTheFieldAndSaysWhyInTheOtherWindow) {
    Campaign campaign = BuildDemoCampaign();
    campaign.tables.StrMap[4].Width = 0;  // one problem to double-click
    const std::string dropped = JoinPath(WriteCampaignFixture(BuildDemoCampaign(), "-dropped"), "CC4.EXE");
    const struct {
        const char* name;
        const char* typed;
        bool problems;  // in the Problems window, else in the map window
        std::function<void()> act;
        const char* said;
    } cases[] = {
        {"click on a tile", "12a", false, [this] { ClickOnMap(GrabPoint(MapItemKind::Tile, 6)); },
         "Center X: \"12a\" is not a number"},
        {"drag of a hotspot", "-5", false,
         [this] {
             const QPointF grab = GrabPoint(MapItemKind::Hotspot, 0);
             DragOnMap(grab, grab + QPointF(30, 30));
         },
         "Center X: \"-5\" is not a number"},
        {"Ctrl+Z in the map window", "1 2", false,
         [this] { QTest::keyClick(mapWindow_, Qt::Key_Z, Qt::ControlModifier); },
         "Center X: \"1 2\" is not a number"},
        {"double-click on a problem", "99999999999", true, [this] { DoubleClickProblem(0); },
         "Center X: \"99999999999\" is too large"},
        {"file dropped on the map", "12a", false,
         [this, &dropped] { DropFromFileManager(View()->viewport(), dropped); },
         "Center X: \"12a\" is not a number"},
        {"file dropped on the Problems window", "4-", true,
         [this, &dropped] { DropFromFileManager(problemsWindow_, dropped); },
         "Center X: \"4-\" is not a number"},
    };
    OpenCampaign(campaign);
    ASSERT_NE(OpenMapWindow(), nullptr);
    ASSERT_NE(OpenProblemsWindow(), nullptr);
    TypeInto(Field("txtMapTop"), "7");  // a step for Ctrl+Z to take back
    PressTab(Field("txtMapTop"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reactivate();
        TypeInto(Field("txtMapCenterX"), c.typed);
        const ExeTables tables = TablesOf(data_);
        const int beeps = dialogs_.beeps;
        QWidget* other = c.problems ? static_cast<QWidget*>(problemsWindow_) : mapWindow_;
        Activate(other);

        c.act();

        EXPECT_EQ(dialogs_.beeps, beeps + 1);
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == window_.get(); }))
            << "the main window is brought up";
        EXPECT_EQ(QApplication::focusWidget(), Field("txtMapCenterX"));
        EXPECT_EQ(Field("txtMapCenterX")->selectedText(), c.typed);
        EXPECT_EQ(TablesOf(data_), tables);
        EXPECT_EQ(data_.OpenedPath, ExePath());
        const QStatusBar* status = c.problems ? problemsWindow_->Status() : mapWindow_->statusBar();
        EXPECT_EQ(status->currentMessage().toStdString(), c.said);
        EXPECT_EQ(List("lstMaps")->currentRow(), 0) << "nothing was selected";
    }
    EXPECT_TRUE(dialogs_.shown.empty());
}

// A refusal inside the main window itself needs no raising and no word elsewhere.
TEST_F(RefusalFromAnotherWindow, ARefusalInTheMainWindowLeavesTheOtherStatusLinesAlone) {
    OpenCampaign(BuildDemoCampaign());
    ASSERT_NE(OpenMapWindow(), nullptr);
    TypeInto(Field("txtMapCenterX"), "x");
    ClickListRow(List("lstMaps"), 3);
    EXPECT_EQ(dialogs_.beeps, 1);
    EXPECT_TRUE(mapWindow_->statusBar()->currentMessage().isEmpty());
}

}  // namespace
}  // namespace bw::test
