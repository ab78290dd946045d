// SPDX-License-Identifier: GPL-3.0-or-later
// The Strategic Map window with the main window: opening it, what it draws, following the model,
// selecting by a click and moving shapes by dragging, and the screenshot for the README.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QGraphicsRectItem>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include "campaign_views_fixture.h"
#include "layout_checks.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"
#include "ui/main/connections.h"

namespace bw::test {
namespace {

using StrategicMap = CampaignViewsTest;

// Ownership and window kind are checked apart: the map window is a child of the main window and
// yet a non-modal window of its own. The same pointer is used after the close, so a close has to
// hide the window and not delete it.
TEST_F(StrategicMap, TheViewMenuOpensOneWindowOwnedByTheMainWindowAndRaisesItAgain) {
    OpenCampaign(BuildDemoCampaign());
    ASSERT_NE(OpenMapWindow(), nullptr);
    EXPECT_EQ(mapWindow_->parentWidget(), window_.get());
    EXPECT_TRUE(mapWindow_->isWindow());
    EXPECT_FALSE(mapWindow_->isModal());
    EXPECT_EQ(mapWindow_->windowTitle(), "Strategic Map");

    mapWindow_->close();
    Reactivate();
    QTest::keyClick(window_.get(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(mapWindow_->isVisible()) << "Ctrl+M shows it again";
    // The count is taken over the main window's children, so a second map window made by Ctrl+M
    // would show up here even though the first one is the one seen on the screen.
    EXPECT_EQ(window_->findChildren<StrategicMapWindow*>().size(), 1);

    // Qt matches a shortcut against the active window, so the key is sent after the map window has
    // become active. Without the wait Ctrl+P could be lost and the search below would find
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(mapWindow_));
    QTest::keyClick(mapWindow_, Qt::Key_P, Qt::ControlModifier);
    auto* problems = window_->findChild<ProblemsWindow*>();
    ASSERT_NE(problems, nullptr) << "the View shortcuts work from the map window too";
    EXPECT_TRUE(problems->isVisible());
}

// The expected number of lines comes from the campaign's own connection table and not from a fixed
// figure, so the demo campaign may gain or lose connections without a change here. The counts of
// tiles, hotspots and stubs are written out and would need one.
TEST_F(StrategicMap, TheSceneHoldsOneTilePerMapAndOneLinePerConnection) {
    const Campaign campaign = BuildDemoCampaign();
    OpenCampaign(campaign);
    ASSERT_NE(OpenMapWindow(), nullptr);
    EXPECT_EQ(CountOf(MapItemKind::Tile), 12);
    EXPECT_EQ(CountOf(MapItemKind::Hotspot), 12);
    int connections = 0;
    for (int from = 0; from < kMapCount; ++from) {
        for (int to = 0; to < kMapCount; ++to) {
            // The table is read by direction: from -> to and to -> from are two cells, and a pair
            // linked both ways counts twice and needs two line items.
            if (campaign.tables.Connections(from, to) == kNoConnection) continue;
            ++connections;
            EXPECT_NE(ItemOf(MapItemKind::Link, from, to), nullptr) << from << " -> " << to;
        }
    }
    EXPECT_EQ(CountOf(MapItemKind::Link), connections);
    EXPECT_EQ(CountOf(MapItemKind::Stub), 1);
    const QRectF tile = ItemOf(MapItemKind::Tile, 5)->sceneBoundingRect();
    const StrMapEntry& stored = campaign.tables.StrMap[5];
    // An item's bounding rectangle takes in its outline, so it may be a little larger than the
    // stored numbers but has to contain them. The check below bounds the excess: for a stored
    // width of 40 the item has to be narrower than 44, which also catches a tile drawn at another
    // scale.
    EXPECT_TRUE(tile.contains(QRectF(stored.Left, stored.Top, stored.Width, stored.Height)));
    EXPECT_LT(tile.width(), stored.Width + 4) << "drawn where it is stored";
}

TEST_F(StrategicMap, FollowsTheModelLiveAndDrawsABrokenLinkDashedRed) {
    OpenCampaign(BuildDemoCampaign());
    ASSERT_NE(OpenMapWindow(), nullptr);
    TypeInto(Field("txtMapLeft"), "300");
    PressTab(Field("txtMapLeft"));
    // The item's left edge includes half of its outline, hence the tolerance of 2 around the 300
    // that was typed. Tab is what commits the number; typing alone would leave the tile where it
    // was.
    EXPECT_NEAR(ItemOf(MapItemKind::Tile, 0)->sceneBoundingRect().left(), 300, 2);

    // The line from map 0 to map 1 is read before and after the opposite connection is deleted. It
    // has to start out solid, or the later check for another style would prove nothing about the
    // deletion.
    const auto* line = static_cast<QGraphicsPathItem*>(ItemOf(MapItemKind::Link, 0, 1));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->pen().style(), Qt::SolidLine);
    ClickListRow(List("lstMaps"), 1);
    ClickListRow(List("lstConnections"), 0);  // 001 -> 000, the way back
    // Stops the test before the deletion if row 0 is not the connection back to map 0, since the
    // checks below depend on exactly that one being gone.
    ASSERT_EQ(List("lstConnections")->currentItem()->text(), "000 Ashford.btd");
    // The answer is queued before the click, because the question is asked while the click is
    // still being handled.
    dialogs_.WillAnswer(Answer::Yes);
    Click(Button("cmdDeleteConnection"));
    // The line is looked up again because the scene may have replaced its items when the model
    // changed; the pointer from before the deletion may no longer be valid.
    line = static_cast<QGraphicsPathItem*>(ItemOf(MapItemKind::Link, 0, 1));
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->pen().style(), Qt::SolidLine);
    EXPECT_EQ(line->pen().color(), QColor(0xD0, 0x14, 0x2C));
    // The cell 1 -> 0 is now empty in the connection table, so this line can come from nothing but
    // the exit in map 1's file. Its reference says so through connected, which tells such a line
    // apart from one that has a table entry.
    const MapItemRef exitOnly = *MapScene::RefOf(ItemOf(MapItemKind::Link, 1, 0));
    EXPECT_FALSE(exitOnly.connected) << "map 1's exit to map 0 is still drawn, without a connection";
}

TEST_F(StrategicMap, ClickingSelectsAsAUserClickInTheMainWindowWouldAndTheSelectionIsHighlighted) {
    const Campaign campaign = BuildDemoCampaign();
    OpenCampaign(campaign);
    ASSERT_NE(OpenMapWindow(), nullptr);
    // The cast relies on the item being one of Qt's shape items, which carry a pen. The lambda
    // finds the item anew at each call, so it still works when a selection has rebuilt the scene.
    const auto penWidth = [this](MapItemKind kind, int index) {
        return static_cast<QAbstractGraphicsShapeItem*>(ItemOf(kind, index))->pen().widthF();
    };

    ClickOnMap(GrabPoint(MapItemKind::Tile, 6));
    EXPECT_EQ(List("lstMaps")->currentRow(), 6);
    EXPECT_EQ(Field("txtMapLeft")->text(), QString::number(campaign.tables.StrMap[6].Left));
    EXPECT_EQ(Texts(List("lstConnections")).size(),
              ConnectionDestinations(campaign.tables.Connections, 6).size());
    // Tile 5 serves as the unselected one to compare with, so the check holds whatever the two pen
    // widths are, as long as the selected one is the wider.
    EXPECT_GT(penWidth(MapItemKind::Tile, 6), penWidth(MapItemKind::Tile, 5));

    ClickOnMap(GrabPoint(MapItemKind::Link, 9, 10));
    EXPECT_EQ(List("lstMaps")->currentRow(), 9);
    EXPECT_EQ(List("lstConnections")->currentItem()->text(), "010 Kestrel.btd");
    EXPECT_EQ(Arrows()->currentIndex(), campaign.tables.Connections(9, 10));
    // The two directions between maps 9 and 10 are separate items. Comparing them shows that the
    // highlight belongs to the selected direction and not to the pair of maps.
    const auto* line = static_cast<QGraphicsPathItem*>(ItemOf(MapItemKind::Link, 9, 10));
    EXPECT_GT(line->pen().widthF(),
              static_cast<QGraphicsPathItem*>(ItemOf(MapItemKind::Link, 10, 9))->pen().widthF());

    // A cell of the connection table holds the index of the arrow the connection uses, so the
    // arrow to click is read from 2 -> 3. The click then has to work backwards, from the arrow to
    // the map and the connection that use it.
    const int arrow = campaign.tables.Connections(2, 3);
    ClickOnMap(GrabPoint(MapItemKind::Arrow, arrow));
    EXPECT_EQ(List("lstMaps")->currentRow(), 2) << "the map whose connection uses the arrow";
    EXPECT_EQ(List("lstConnections")->currentItem()->text(), "003 Dunmere.btd");
    EXPECT_EQ(Arrows()->currentIndex(), arrow);
    EXPECT_EQ(Field("txtArrowLeft")->text(), QString::number(campaign.tables.StrArrow[arrow].Left));

    EXPECT_FALSE(data_.Dirty);
    EXPECT_EQ(TablesOf(data_), campaign.tables) << "selecting changes nothing";
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(StrategicMap, EachSelectionIsTheViewsToldOnceWhereverItIsMade) {
    const Campaign campaign = BuildDemoCampaign();
    OpenCampaign(campaign);
    ASSERT_NE(OpenMapWindow(), nullptr);
    // The spy counts the signal and is cleared before each case. A click on a link or an arrow
    // changes the map, the connection and the arrow shown in one go; telling the views after each
    // of these steps would give a count above 1, and telling them nothing a count of 0.
    QSignalSpy told(window_.get(), &Form1::SelectionChanged);
    const struct {
        const char* name;
        std::function<void()> select;
    } cases[] = {
        {"a map in the list", [this] { ClickListRow(List("lstMaps"), 4); }},
        {"a connection in the list", [this] { ClickListRow(List("lstConnections"), 1); }},
        {"a tile on the map", [this] { ClickOnMap(GrabPoint(MapItemKind::Tile, 6)); }},
        {"a link on the map", [this] { ClickOnMap(GrabPoint(MapItemKind::Link, 9, 10)); }},
        {"an arrow on the map",
         [this, &campaign] { ClickOnMap(GrabPoint(MapItemKind::Arrow, campaign.tables.Connections(2, 3))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        c.select();
        EXPECT_EQ(told.size(), 1);
    }
}

TEST_F(StrategicMap, ThePointerAndTheTooltipSayWhatIsUnderThePointerAndNoItemCarriesEither) {
    const Campaign campaign = BuildDemoCampaign();
    OpenCampaign(campaign);
    ASSERT_NE(OpenMapWindow(), nullptr);
    // The view works out the pointer and the tooltip from the position under the mouse. An item
    // with a cursor or tooltip of its own could override that answer, so none may have one.
    for (const QGraphicsItem* item : Scene()->items()) {
        ASSERT_FALSE(item->hasCursor());
        ASSERT_TRUE(item->toolTip().isEmpty());
    }
    const int arrow = campaign.tables.Connections(2, 3);
    const StrMapEntry& tile = campaign.tables.StrMap[5];
    const struct {
        const char* name;
        QPointF at;
        Qt::CursorShape pointer;
        QString tip;  // its first line
    } cases[] = {
        // First, while no tooltip is up: one that goes takes a moment to fade.
        {"the background", QPointF(-12, -12), Qt::OpenHandCursor, ""},
        {"a tile", GrabPoint(MapItemKind::Tile, 5), Qt::SizeAllCursor,
         QString::fromStdString(data_.Roster.At(5))},
        {"an arrow", GrabPoint(MapItemKind::Arrow, arrow), Qt::SizeAllCursor,
         QString("STRARROW %1").arg(arrow, 3, 10, QChar('0'))},
        {"a link", GrabPoint(MapItemKind::Link, 9, 10), Qt::PointingHandCursor,
         QString::fromStdString(data_.Roster.At(9) + " \u2192 " + data_.Roster.At(10))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A place in the scene is turned into a pixel of the viewport, and for the mouse move
        // further into a pixel of the window, because the move is sent to the window's handle and
        // takes the same route as a real one.
        const QPoint at = View()->mapFromScene(c.at);
        QTest::mouseMove(mapWindow_->windowHandle(), View()->viewport()->mapTo(mapWindow_, at));
        EXPECT_EQ(View()->viewport()->cursor().shape(), c.pointer);
        // The tooltip event is sent directly, so the test need not wait out the delay of a hover.
        // It needs the place twice, within the viewport and on the whole screen.
        QHelpEvent help(QEvent::ToolTip, at, View()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(View()->viewport(), &help);
        // With no tooltip up an empty string is compared, which is what the background case
        // expects; the text of a tooltip that has gone is thus not taken for a current one.
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text().section('\n', 0, 0) : QString(), c.tip);
    }
    const QPoint onTile = View()->mapFromScene(GrabPoint(MapItemKind::Tile, 5));
    QHelpEvent help(QEvent::ToolTip, onTile, View()->viewport()->mapToGlobal(onTile));
    QApplication::sendEvent(View()->viewport(), &help);
    // section with a start of 1 and no end gives everything after the first line. The first line
    // is the name, checked above; the rest has to be the four stored numbers and nothing more.
    EXPECT_EQ(QToolTip::text().section('\n', 1), QString("Left %1, Top %2, Width %3, Height %4")
                                                     .arg(tile.Left)
                                                     .arg(tile.Top)
                                                     .arg(tile.Width)
                                                     .arg(tile.Height))
        << "the stored numbers";
}

TEST_F(StrategicMap, ClickingAMapWithoutConnectionsShowsItsMessageAsTheMapListDoes) {
    Campaign campaign = BuildDemoCampaign();
    // Clearing map 7's row leaves it with no connection of its own, while connections from other
    // maps to it stay as they were. It is the outgoing ones that the message and the delete button
    // depend on.
    for (int to = 0; to < kMapCount; ++to) campaign.tables.Connections(7, to) = kNoConnection;
    OpenCampaign(campaign);
    ASSERT_NE(OpenMapWindow(), nullptr);
    ClickOnMap(GrabPoint(MapItemKind::Tile, 7));
    EXPECT_EQ(List("lstMaps")->currentRow(), 7);
    // The whole list of messages is compared, so a message shown twice, once for the press and
    // once for the selection, would fail as well.
    EXPECT_EQ(dialogs_.Messages(), (std::vector<std::string>{kNoConnectionMessage}));
    EXPECT_FALSE(Button("cmdDeleteConnection")->isEnabled());
}

// Each case drags one kind of shape by (-31, 17) and compares all tables with a copy in which just
// the two values were changed by hand. Uneven steps of different sign make a swap of the axes or a
// wrong sign visible.
TEST_F(StrategicMap, DraggingAShapeCommitsItsNewPlaceAsTypingIntoItsFieldsWould) {
    const struct {
        const char* name;
        MapItemKind item;
        int index;  // the arrow 0 is the first map's first connection's, shown after opening
        NumericField x, y;
        const char* fieldX;
        const char* fieldY;
    } cases[] = {
        {"tile", MapItemKind::Tile, 5, NumericField::MapLeft, NumericField::MapTop, "txtMapLeft",
         "txtMapTop"},
        {"hotspot", MapItemKind::Hotspot, 5, NumericField::MapCenterX, NumericField::MapCenterY,
         "txtMapCenterX", "txtMapCenterY"},
        {"arrow", MapItemKind::Arrow, 0, NumericField::ArrowLeft, NumericField::ArrowTop, "txtArrowLeft",
         "txtArrowTop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening a file over unsaved edits asks whether they may go. The answer is queued just
        // when there are edits, because one that no question used up would stay in the script and
        // answer a later one.
        if (data_.Dirty) dialogs_.WillAnswer(Answer::Yes);  // the previous case's edit may go
        const Campaign campaign = BuildDemoCampaign();
        OpenCampaign(campaign);
        if (mapWindow_ == nullptr) {
            ASSERT_NE(OpenMapWindow(), nullptr);
        }
        ASSERT_FALSE(data_.Dirty);
        // The reference data is filled from the same campaign and changed through the same field
        // accessors. Comparing whole tables then catches a drag that also touches a neighbouring
        // value or another map's entry.
        StrategicData expected;
        AssignTables(expected, campaign.tables);
        const std::int32_t x = ValueOf(expected, c.x, c.index) - 31;
        const std::int32_t y = ValueOf(expected, c.y, c.index) + 17;
        ValueOf(expected, c.x, c.index) = x;
        ValueOf(expected, c.y, c.index) = y;

        const QPointF grab = GrabPoint(c.item, c.index);
        DragOnMap(grab, grab + QPointF(-31, 17));

        EXPECT_EQ(TablesOf(data_), TablesOf(expected)) << "the two values and nothing else";
        EXPECT_TRUE(data_.Dirty);
        EXPECT_EQ(Field(c.fieldX)->text(), QString::number(x));
        EXPECT_EQ(Field(c.fieldY)->text(), QString::number(y));
        // The shape is looked up again after the drop, and its new grab point may be off by 1,
        // since the mouse works in whole pixels of the view.
        EXPECT_NEAR(GrabPoint(c.item, c.index).x(), grab.x() - 31, 1) << "drawn where it was dropped";
    }
}

TEST_F(StrategicMap, TheArrowKeysMoveTheShapeLastClickedWhileItIsSelected) {
    const struct {
        const char* name;
        MapItemKind item;
        int index;
        NumericField x, y;
    } cases[] = {
        {"tile", MapItemKind::Tile, 5, NumericField::MapLeft, NumericField::MapTop},
        {"hotspot", MapItemKind::Hotspot, 5, NumericField::MapCenterX, NumericField::MapCenterY},
        {"arrow", MapItemKind::Arrow, 0, NumericField::ArrowLeft, NumericField::ArrowTop},
    };
    OpenCampaign(BuildDemoCampaign());
    ASSERT_NE(OpenMapWindow(), nullptr);
    QAction* undo = window_->findChild<QAction*>("mnuEditUndo");
    // The campaign is not opened again between the cases, so the start values are read afresh in
    // each one. Of the two moves just the second is undone, and the step to the right stays in the
    // data.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The click is needed before the keys: it makes the shape the one the keys move, and it
        // gives that shape's map the selection, without which the keys scroll the view.
        ClickOnMap(GrabPoint(c.item, c.index));
        const std::int32_t x = ValueOf(data_, c.x, c.index);
        const std::int32_t y = ValueOf(data_, c.y, c.index);
        QTest::keyClick(View(), Qt::Key_Right);
        // A plain arrow key moves by 1 and one with Shift by 10. From x 100, y 50 the three keys
        // lead to x 101, y 60: right adds 1, Shift and down adds 10, and the key with Ctrl adds
        // nothing.
        QTest::keyClick(View(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(View(), Qt::Key_Left, Qt::ControlModifier);  // not a move
        EXPECT_EQ(ValueOf(data_, c.x, c.index), x + 1);
        EXPECT_EQ(ValueOf(data_, c.y, c.index), y + 10);
        // A single undo has to take back the 10 downwards and leave the 1 to the right. Were both
        // keys merged into one step, x would fall back too; had the key with Ctrl made a step, y
        // would stay.
        undo->trigger();
        EXPECT_EQ(ValueOf(data_, c.y, c.index), y) << "each key is one step of the history";
        EXPECT_EQ(ValueOf(data_, c.x, c.index), x + 1);
    }

    // Once the main window selects another map, the keys scroll the view again, as they do before
    // any click, and move nothing.
    ClickOnMap(GrabPoint(MapItemKind::Hotspot, 5));
    ClickListRow(List("lstMaps"), 6);
    // The zoom makes the scene wider than the viewport, so that the horizontal scroll bar has room
    // to move. Without it the key could do nothing at all and the last check would fail for the
    // wrong reason.
    View()->ZoomBy(3);
    const int scrolled = View()->horizontalScrollBar()->value();
    const StrategicData before = data_;
    QTest::keyClick(View(), Qt::Key_Right);
    EXPECT_EQ(TablesOf(data_), TablesOf(before));
    EXPECT_GT(View()->horizontalScrollBar()->value(), scrolled);
}

// The arrow last clicked stays shown in the main window when the connection that used it goes, but
// the map no longer draws it: the arrow keys scroll the view, as with nothing to move, and move no
// arrow unseen.
TEST_F(StrategicMap, TheArrowKeysMoveNoArrowTheMapNoLongerDraws) {
    OpenCampaign(DemoWithConnectionsOfMap0({{1, 60}}));  // arrow 60 is used by 000 -> 001 alone
    ASSERT_NE(OpenMapWindow(), nullptr);
    ClickOnMap(GrabPoint(MapItemKind::Arrow, 60));
    // These preconditions fix the state the test is about: arrow 60 is still shown in the main
    // window, the connection that used it is gone, and so is its item on the map. If one of them
    // failed, the key press would test something else.
    ASSERT_EQ(Arrows()->currentIndex(), 60);
    Reactivate();
    dialogs_.WillAnswer(Answer::Yes);
    Click(Button("cmdDeleteConnection"));
    ASSERT_EQ(data_.Connections(0, 1), kNoConnection);
    ASSERT_EQ(Arrows()->currentIndex(), 60) << "still shown";
    ASSERT_EQ(ItemOf(MapItemKind::Arrow, 60), nullptr) << "no longer drawn";
    const ExeTables before = TablesOf(data_);
    // The text of the Undo entry is compared before and after the key. The deletion is already a
    // step, so asking whether Undo is enabled would not show whether the key had added another
    // one.
    const std::string undone = window_->findChild<QAction*>("mnuEditUndo")->text().toStdString();

    View()->ZoomBy(3);
    QApplication::processEvents();  // the scroll bars the zoom needs take their room
    // Centring on the middle of the 800 x 600 screen leaves the scroll bar away from its right
    // end, so a key to the right can still raise its value.
    View()->centerOn(400, 300);
    const int scrolled = View()->horizontalScrollBar()->value();
    QTest::keyClick(View(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(data_.StrArrow[60].Left, before.StrArrow[60].Left);
    EXPECT_TRUE(TablesOf(data_) == before);
    EXPECT_EQ(window_->findChild<QAction*>("mnuEditUndo")->text().toStdString(), undone) << "no step";
    EXPECT_GT(View()->horizontalScrollBar()->value(), scrolled);
}

// The shape last clicked is one of the maps as they were: once a file is opened or the map files are
// scanned again, the arrow keys move nothing until a shape is clicked again.
TEST_F(StrategicMap, AfterAnOpenOrAScanTheArrowKeysMoveNothingUntilAShapeIsClicked) {
    const struct {
        const char* name;
        std::function<void()> refill;
    } cases[] = {
        {"another file opened",
         [this] {
             Campaign other = BuildDemoCampaign();
             // The second campaign differs by 3 in one number, so it is another set of tables
             // while tile 0 stays nearly where it was clicked.
             other.tables.StrMap[0].Left += 3;
             OpenCampaign(other);
         }},
        {"the map files scanned again", [this] { window_->RefreshMapList(); }},
    };
    QAction* undo = window_->findChild<QAction*>("mnuEditUndo");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (data_.Dirty) dialogs_.WillAnswer(Answer::Yes);  // the previous case's move may go
        OpenCampaign(BuildDemoCampaign());
        if (mapWindow_ == nullptr) {
            ASSERT_NE(OpenMapWindow(), nullptr);
        }
        ClickOnMap(GrabPoint(MapItemKind::Tile, 0));
        c.refill();
        // The tables are copied after the refill and not before it, because the first case has by
        // then replaced them with those of the other campaign.
        const ExeTables before = TablesOf(data_);
        QTest::keyClick(View(), Qt::Key_Right);
        EXPECT_EQ(TablesOf(data_), before);
        EXPECT_FALSE(data_.Dirty);
        // Undo has to be disabled as well: a key that made a step without changing a number would
        // leave the tables equal and still show here.
        EXPECT_FALSE(undo->isEnabled());

        ClickOnMap(GrabPoint(MapItemKind::Tile, 0));
        QTest::keyClick(View(), Qt::Key_Left);
        EXPECT_EQ(data_.StrMap[0].Left, before.StrMap[0].Left - 1) << "clicked again";
    }
}

// A number typed into the main window and not yet committed is where an arrow key or a drag moves
// its shape from, not the number stored before it.
TEST_F(StrategicMap, AMoveStartsFromTheNumberStillInItsField) {
    const struct {
        const char* name;
        MapItemKind item;
        int index;
        NumericField x;
        const char* fieldX;
    } cases[] = {
        {"tile", MapItemKind::Tile, 5, NumericField::MapLeft, "txtMapLeft"},
        {"hotspot", MapItemKind::Hotspot, 5, NumericField::MapCenterX, "txtMapCenterX"},
        {"arrow", MapItemKind::Arrow, 0, NumericField::ArrowLeft, "txtArrowLeft"},
    };
    OpenCampaign(BuildDemoCampaign());
    ASSERT_NE(OpenMapWindow(), nullptr);
    // The number is typed in the main window and the map window is activated with no Tab or Enter
    // between, so the text is still uncommitted when the mouse or the key acts. A failed ASSERT in
    // here ends just the lambda, and the test goes on.
    const auto typeThenBackToTheMap = [this](const char* field, const QString& typed) {
        Reactivate();
        TypeInto(Field(field), typed);
        mapWindow_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mapWindow_));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t stored = ValueOf(data_, c.x, c.index);
        // The grab point is taken while the shape stands at its stored place. The number typed
        // later is not committed yet, so the shape is still drawn there when the drag presses on
        // it.
        const QPointF grab = GrabPoint(c.item, c.index);
        ClickOnMap(grab);
        typeThenBackToTheMap(c.fieldX, QString::number(stored + 20));
        DragOnMap(grab, grab + QPointF(-31, 0));
        // With 100 stored, 120 is typed and the drag goes 31 to the left: the result is 89. A drag
        // that started from the stored number would give 69, and one that dropped the move would
        // give 120.
        EXPECT_EQ(ValueOf(data_, c.x, c.index), stored + 20 - 31) << "a drag";

        // The number goes back to near the stored one, so the key's result cannot be mistaken for
        // what the drag left behind. With 100 stored, 105 is typed and the key makes it 106.
        typeThenBackToTheMap(c.fieldX, QString::number(stored + 5));
        QTest::keyClick(View(), Qt::Key_Right);
        EXPECT_EQ(ValueOf(data_, c.x, c.index), stored + 6) << "an arrow key";
        EXPECT_EQ(Field(c.fieldX)->text(), QString::number(stored + 6));
    }
}

TEST_F(StrategicMap, ADragNeverStartsWhileAFieldRefusesItsText) {
    const struct {
        const char* name;
        std::int32_t storedTop;
        const char* typed;  // nullptr: the field is only entered
        const char* shown;
    } cases[] = {
        {"typed and not yet committed", 50, "12a", "12a"},
        {"a negative number from the file, entered", -5, nullptr, "-5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Campaign campaign = BuildDemoCampaign();
        campaign.tables.StrMap[0].Top = c.storedTop;
        if (data_.Dirty) dialogs_.WillAnswer(Answer::Yes);  // the previous case's edit may go
        OpenCampaign(campaign);
        if (mapWindow_ == nullptr) {
            ASSERT_NE(OpenMapWindow(), nullptr);
        }
        // The counter runs on over the cases, so it is set to zero here for the count of 4 below
        // to hold in each of them.
        dialogs_.beeps = 0;
        List("lstMaps")->setFocus();  // as after opening, so that entering the field commits nothing
        if (c.typed != nullptr) {
            TypeInto(Field("txtMapTop"), c.typed);
        } else {
            // In the second case nothing is typed: the -5 from the file is already in the field,
            // and entering the field is enough for it to refuse to let the focus go.
            Click(Field("txtMapTop"));
        }

        // Two kinds of shape, each tried on the selected map 0 and on map 6, make the 4 presses
        // counted below. The selected map's own shapes are included because a drag of those needs
        // no change of selection and could slip past a check made just there.
        for (const MapItemKind kind : {MapItemKind::Tile, MapItemKind::Hotspot}) {
            const QPointF own = GrabPoint(kind, 0);
            DragOnMap(own, own + QPointF(40, 40));
            const QPointF other = GrabPoint(kind, 6);
            DragOnMap(other, other + QPointF(40, 40));
        }
        EXPECT_EQ(dialogs_.beeps, 4) << "each press beeps once, as a click on another control would";
        EXPECT_EQ(TablesOf(data_), campaign.tables);
        EXPECT_FALSE(data_.Dirty);
        EXPECT_EQ(List("lstMaps")->currentRow(), 0) << "nothing is selected either";
        EXPECT_EQ(Field("txtMapTop")->text(), c.shown);
        EXPECT_EQ(Field("txtMapTop")->selectedText(), c.shown);
        TypeInto(Field("txtMapTop"), "50");  // lets the focus go again
        PressTab(Field("txtMapTop"));
    }
}

TEST_F(StrategicMap, TextTypedButNotCommittedIsCommittedIntoItsOwnMapBeforeAClickSelectsAnother) {
    Campaign campaign = BuildDemoCampaign();
    OpenCampaign(campaign);
    ASSERT_NE(OpenMapWindow(), nullptr);
    // The leading zeros are dropped and the number is read as decimal: 0077 gives 77, while
    // reading it as octal would give 63.
    TypeInto(Field("txtMapWidth"), "0077");
    ClickOnMap(GrabPoint(MapItemKind::Tile, 3));
    // The commit has to come before the selection changes. In the other order the 77 would go to
    // map 3, which the last check would show as a wrong width in the field.
    EXPECT_EQ(data_.StrMap[0].Width, 77);
    EXPECT_TRUE(data_.Dirty);
    EXPECT_EQ(List("lstMaps")->currentRow(), 3);
    EXPECT_EQ(Field("txtMapWidth")->text(), QString::number(campaign.tables.StrMap[3].Width));
}

TEST_F(StrategicMap, ADragDroppedWhereItStartedOrCancelledWithEscapeCommitsNothing) {
    const Campaign campaign = BuildDemoCampaign();
    OpenCampaign(campaign);
    ASSERT_NE(OpenMapWindow(), nullptr);
    const QPointF grab = GrabPoint(MapItemKind::Tile, 0);
    QWindow* handle = mapWindow_->windowHandle();
    const auto at = [this](QPointF p) {
        return View()->viewport()->mapTo(mapWindow_, View()->mapFromScene(p));
    };

    // The pointer goes 60 to the right and comes back before the release. That is far enough to
    // count as a drag and not as a click, yet the net move is zero and must neither write a value
    // nor make a step of the history.
    QTest::mousePress(handle, Qt::LeftButton, {}, at(grab));
    QTest::mouseMove(handle, at(grab + QPointF(60, 0)));
    QTest::mouseMove(handle, at(grab));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at(grab));

    QTest::mousePress(handle, Qt::LeftButton, {}, at(grab));
    QTest::mouseMove(handle, at(grab + QPointF(60, 30)));
    EXPECT_NEAR(ItemOf(MapItemKind::Tile, 0)->sceneBoundingRect().left(), campaign.tables.StrMap[0].Left + 60,
                2)
        << "shown moving before the release";
    // Escape comes while the button is still down. The release that follows lands at the dragged
    // place, which is where a drag that had not been cancelled would be committed.
    QTest::keyClick(View(), Qt::Key_Escape);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at(grab + QPointF(60, 30)));

    EXPECT_EQ(TablesOf(data_), campaign.tables);
    EXPECT_FALSE(data_.Dirty);
    EXPECT_NEAR(ItemOf(MapItemKind::Tile, 0)->sceneBoundingRect().left(), campaign.tables.StrMap[0].Left, 2);
    EXPECT_FALSE(window_->findChild<QAction*>("mnuEditUndo")->isEnabled());

    // A drag with Shift, which links two maps, is cancelled the same way: no Link Maps dialog opens.
    const QPointF other = GrabPoint(MapItemKind::Tile, 5);
    {
        // The guard is scoped to the inner block, and the events are processed before the block
        // ends, so a dialog opened late, after the release has been handled, still falls within
        // its life.
        const NoModalDialog noDialog;
        QTest::mousePress(handle, Qt::LeftButton, Qt::ShiftModifier, at(grab));
        QTest::mouseMove(handle, at((grab + other) / 2));
        QTest::keyClick(View(), Qt::Key_Escape);
        EXPECT_NE(View()->viewport()->cursor().shape(), Qt::CrossCursor) << "the link's pointer is gone";
        // The release is over map 5's tile, the place where a link drag from map 0 would be
        // completed, so Escape is the one thing that keeps the link from being made.
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::ShiftModifier, at(other));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(TablesOf(data_), campaign.tables);
}

TEST_F(StrategicMap, TheWheelZoomsAndFitToWindowShowsTheWholeScreen) {
    OpenCampaign(BuildDemoCampaign());
    ASSERT_NE(OpenMapWindow(), nullptr);
    View()->FitToWindow();
    const double fitted = View()->transform().m11();
    const QRectF shown = View()->mapToScene(View()->viewport()->rect()).boundingRect();
    // The viewport has whole pixels and the scale is a fraction, so the visible area may fall
    // short of the screen by a sliver. It is widened by 1 on each side before it has to contain
    // the 800 x 600 screen.
    EXPECT_TRUE(shown.adjusted(-1, -1, 1, 1).contains(QRectF(0, 0, 800, 600)));

    const QPointF centre = View()->viewport()->rect().center();
    // Qt counts 120 for one notch of a common wheel, so 240 stands for two notches forward. The
    // pixel delta is left empty, as with a mouse that reports notches alone.
    QWheelEvent wheel(centre, View()->viewport()->mapToGlobal(centre), {}, QPoint(0, 240), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(View()->viewport(), &wheel);
    EXPECT_GT(View()->transform().m11(), fitted * 1.2);
    EXPECT_FALSE(View()->Fitted());

    mapWindow_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mapWindow_));
    QTest::keyClick(mapWindow_, Qt::Key_0, Qt::ControlModifier);  // Fit to Window
    // Fitting again at the same window size has to give the same scale as before, so the value
    // from the start serves as the expected one.
    EXPECT_DOUBLE_EQ(View()->transform().m11(), fitted);
    EXPECT_TRUE(View()->Fitted());
}

// A window too small for the screen at the least zoom fits it smaller still; a step of the zoom from
// outside its range goes towards the range, never away from it, and not back into it the wrong way.
TEST_F(StrategicMap, AZoomStepFromOutsideItsRangeNeverGoesTheWrongWay) {
    OpenCampaign(BuildDemoCampaign());
    ASSERT_NE(OpenMapWindow(), nullptr);
    const auto wheel = [this](int delta) {
        const QPointF centre = View()->viewport()->rect().center();
        QWheelEvent event(centre, View()->viewport()->mapToGlobal(centre), {}, QPoint(0, delta), Qt::NoButton,
                          {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(View()->viewport(), &event);
    };
    const auto action = [this](const char* name) { mapWindow_->findChild<QAction*>(name)->trigger(); };
    const struct {
        const char* name;
        bool small;  // fitted into a low window, below the least zoom; else zoomed past the largest
        std::function<void()> step;
        int direction;  // of the scale, or 0 where it may not move at all
    } cases[] = {
        {"Zoom Out when fitted small", true, [&] { action("actZoomOut"); }, 0},
        {"the wheel back when fitted small", true, [&] { wheel(-120); }, 0},
        {"Zoom In when fitted small", true, [&] { action("actZoomIn"); }, 1},
        {"Zoom In past the largest zoom", false, [&] { action("actZoomIn"); }, 0},
        {"the wheel forward past the largest zoom", false, [&] { wheel(120); }, 0},
        {"Zoom Out past the largest zoom", false, [&] { action("actZoomOut"); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.small) {
            mapWindow_->resize(900, 170);
            QCoreApplication::processEvents();
            View()->FitToWindow();
            // Fitting 600 units into a height below 120 pixels takes a scale under 0.2. The check
            // makes sure that the low window really brought the view below the range, since the
            // steps tested here begin outside it.
            ASSERT_LT(View()->transform().m11(), 0.2);
        } else {
            mapWindow_->resize(900, 740);
            // The scale is reset first because scale() multiplies what is there; without it the
            // fit of an earlier case would remain in the product and the view would not stand at
            // 13.
            View()->resetTransform();
            View()->scale(13, 13);
        }
        const double before = View()->transform().m11();
        c.step();
        const double after = View()->transform().m11();
        if (c.direction == 0) {
            // Exact equality is meant: where the step may not move the scale, not even a rounding
            // of it back towards the limit is accepted.
            EXPECT_EQ(after, before);
        } else {
            EXPECT_EQ(after > before, c.direction > 0) << before << " -> " << after;
            // The line above does not catch a step that did nothing when the direction is -1: with
            // after equal to before both sides are false and the check passes. This one closes
            // that gap.
            EXPECT_NE(after, before);
        }
    }
}

TEST_F(StrategicMap, AMapSelectedElsewhereOutOfAZoomedViewIsScrolledIntoIt) {
    OpenCampaign(BuildDemoCampaign());
    ASSERT_NE(OpenMapWindow(), nullptr);
    const auto shown = [this] { return View()->mapToScene(View()->viewport()->rect()).boundingRect(); };
    const auto tile = [this](int map) {
        const StrMapEntry& t = data_.StrMap[static_cast<std::size_t>(map)];
        return QRectF(t.Left, t.Top, t.Width, t.Height);
    };
    View()->ZoomBy(4);
    // The view is zoomed in on tile 0 so that tile 11 is out of sight. The check that follows
    // confirms it, as otherwise the selection would have no need to scroll.
    View()->centerOn(tile(0).center());
    ASSERT_FALSE(shown().intersects(tile(11)));

    ClickListRow(List("lstMaps"), 11);
    EXPECT_TRUE(shown().contains(tile(11).center()));

    // A map of which some part is in view is left where it is.
    View()->centerOn(tile(10).topRight() + QPointF(12, 0));
    const QRectF before = shown();
    ASSERT_TRUE(before.intersects(tile(10)));
    ClickListRow(List("lstMaps"), 10);
    EXPECT_EQ(shown(), before);
}

// A press selects the shape's map in the main window, but the view stays where it is: scrolled to
// that map's tile, it would leave the shape the pointer holds, and the drag that follows, out of sight.
TEST_F(StrategicMap, APressInAZoomedViewLeavesThePressedShapeUnderThePointer) {
    const struct {
        const char* name;
        MapItemKind kind;
        int index;
        int to;
    } cases[] = {
        {"an arrow of another map's connection", MapItemKind::Arrow, 0, -1},
        {"a hotspot away from its tile", MapItemKind::Hotspot, 0, -1},
        {"a line from another map", MapItemKind::Link, 0, 1},
    };
    Campaign campaign = BuildDemoCampaign();
    // Arrow 0 and map 0's hotspot are moved to the lower part of the screen, far from tile 0. At a
    // zoom of 4 the view can then show the pressed shape without showing the tile of its map.
    campaign.tables.StrArrow[0].Left = 450;  // arrow 0 is 000 -> 001's, below the tiles
    campaign.tables.StrArrow[0].Top = 560;
    campaign.tables.Hotspots[0] = Hotspot{700, 570};  // far from its tile in the top-left corner
    OpenCampaign(campaign);
    ASSERT_NE(OpenMapWindow(), nullptr);
    QWindow* handle = mapWindow_->windowHandle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Map 11 is selected first so that the press really changes the selection to map 0. It is
        // done before the zoom and the centring, because a selection may scroll the view itself.
        ClickListRow(List("lstMaps"), 11);
        mapWindow_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mapWindow_));
        // Going back to the plain scale gives all three cases the same zoom; otherwise the zoom of
        // one would add to that of the case before.
        View()->resetTransform();
        View()->ZoomBy(4);
        QApplication::processEvents();  // the scroll bars the zoom needs take their room
        const QPointF grab = GrabPoint(c.kind, c.index, c.to);
        View()->centerOn(grab);
        const QRectF tile0(data_.StrMap[0].Left, data_.StrMap[0].Top, data_.StrMap[0].Width,
                           data_.StrMap[0].Height);
        // Tile 0 has to be out of view here. Were a part of it in view, the selection would leave
        // the view alone anyway and the test would pass without proving anything.
        ASSERT_FALSE(View()->mapToScene(View()->viewport()->rect()).boundingRect().intersects(tile0));
        // The same scene point is mapped to the viewport before the press, after it and after the
        // release. A scroll in between shifts the result, even by a single pixel, so equality
        // means that the view stood still.
        const auto inViewport = [this, grab] {
            const QPoint at = View()->mapFromScene(grab);
            return std::pair{at.x(), at.y()};
        };
        const std::pair<int, int> pressed = inViewport();

        QTest::mousePress(handle, Qt::LeftButton, {}, InWindow(grab));
        EXPECT_EQ(List("lstMaps")->currentRow(), 0) << "the shape's map is selected";
        EXPECT_EQ(inViewport(), pressed) << "the view scrolled away from the pressed shape";
        QTest::mouseRelease(handle, Qt::LeftButton, {}, InWindow(grab));
        EXPECT_EQ(inViewport(), pressed);
    }
    EXPECT_FALSE(data_.Dirty);
}

// The largest difference of a colour channel between the picture and the view's own pixels of the
// screen, at zoom 1.
int LargestDifferenceFromTheView(const QImage& picture, MapView* view) {
    const QImage shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = view->mapFromScene(QPointF(0, 0));
    int largest = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb a = picture.pixel(x, y);
            const QRgb b = shown.pixel(origin.x() + x, origin.y() + y);
            largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b))});
        }
    }
    return largest;
}

TEST_F(StrategicMap, TheStatusLineSaysWhereThePointerIsAndWhereADragPutsItsShape) {
    OpenCampaign(BuildDemoCampaign());
    ASSERT_NE(OpenMapWindow(), nullptr);
    ClickListRow(List("lstMaps"), 5);
    auto* readout = mapWindow_->findChild<QLabel*>("lblReadout");
    ASSERT_NE(readout, nullptr);
    // The readout follows within a fraction of a second.
    const auto shows = [readout](const QString& text) {
        return QTest::qWaitFor([&] { return readout->text() == text; }, 2000)
                   ? readout->text().toStdString()
                   : "still " + readout->text().toStdString();
    };
    QWindow* handle = mapWindow_->windowHandle();
    QTest::mouseMove(handle, InWindow(QPointF(12, 20)));
#ifndef _WIN32
    // Under Wine the window system follows the real pointer, which is not over the window, and
    // sends the view a Leave at once; the readout after the drop below shows the pointer there too.
    EXPECT_EQ(shows(QStringLiteral("Pointer at 12, 20")), "Pointer at 12, 20");
#endif

    const QPointF cross = GrabPoint(MapItemKind::Hotspot, 5);
    const Hotspot before = data_.Hotspots[5];
    const QPointF dropAt = cross + QPointF(20, 7);
    QTest::mousePress(handle, Qt::LeftButton, {}, InWindow(cross));
    // The move is made in two steps: the first takes the pointer far enough to begin the drag, and
    // the second puts it at the place whose numbers are expected.
    QTest::mouseMove(handle, InWindow(cross + QPointF(10, 0)));
    QTest::mouseMove(handle, InWindow(dropAt));
    const QString dragged = QStringLiteral("Center X %1, Center Y %2").arg(before.X + 20).arg(before.Y + 7);
    EXPECT_EQ(shows(dragged), dragged.toStdString());
    EXPECT_EQ(data_.Hotspots[5].X, before.X) << "nothing is written before the drop";
    QTest::mouseRelease(handle, Qt::LeftButton, {}, InWindow(dropAt));
    EXPECT_EQ(data_.Hotspots[5].X, before.X + 20);
    // The mouse works in whole pixels of the view, so the drop point is mapped there and back to
    // get the scene point the view really sees. floor then gives the pixel of the screen: 12.7
    // becomes 12, and -0.3 becomes -1, where a plain cast would give 0.
    const QPointF released = View()->mapToScene(View()->mapFromScene(dropAt));
    const QString pointer = QStringLiteral("Pointer at %1, %2")
                                .arg(static_cast<int>(std::floor(released.x())))
                                .arg(static_cast<int>(std::floor(released.y())));
    EXPECT_EQ(shows(pointer), pointer.toStdString());

    // The arrow keys move the shape last clicked, and say where to.
    QTest::keyClick(View(), Qt::Key_Left, Qt::ShiftModifier);
    const QString nudged = QStringLiteral("Center X %1, Center Y %2").arg(before.X + 10).arg(before.Y + 7);
    EXPECT_EQ(shows(nudged), nudged.toStdString());

    QTest::mouseMove(handle, InWindow(QPointF(-10, 300)));
    EXPECT_EQ(shows(QString()), "") << "off the screen";
}

// Escape ends a drag where the pointer is: the status line says at once which pixel it is over
// again, not where the cancelled drag would have put its shape.
TEST_F(StrategicMap, AfterEscapeCancelsADragTheStatusLineSaysWhereThePointerIs) {
    OpenCampaign(BuildDemoCampaign());
    ASSERT_NE(OpenMapWindow(), nullptr);
    ClickListRow(List("lstMaps"), 5);
    auto* readout = mapWindow_->findChild<QLabel*>("lblReadout");
    ASSERT_NE(readout, nullptr);
    QWindow* handle = mapWindow_->windowHandle();
    const struct {
        const char* name;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"a move", {}},
        {"a link, with Shift", Qt::ShiftModifier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPointF cross = GrabPoint(MapItemKind::Hotspot, 5);
        const QPointF at = cross + QPointF(23, 9);
        QTest::mousePress(handle, Qt::LeftButton, c.modifiers, InWindow(cross));
        QTest::mouseMove(handle, InWindow(cross + QPointF(10, 0)));
        QTest::mouseMove(handle, InWindow(at));
        // No mouse move follows Escape, so the readout has to be renewed by the cancelling itself.
        // The expected pixel is the one where the pointer was left, 23 and 9 away from the
        // hotspot.
        QTest::keyClick(View(), Qt::Key_Escape);
        const QPointF pointer = View()->mapToScene(View()->mapFromScene(at));
        const QString expected = QStringLiteral("Pointer at %1, %2")
                                     .arg(static_cast<int>(std::floor(pointer.x())))
                                     .arg(static_cast<int>(std::floor(pointer.y())));
        // The readout follows within a fraction of a second.
        EXPECT_TRUE(QTest::qWaitFor([&] { return readout->text() == expected; }, 2000))
            << "still " << readout->text().toStdString();
        // The button is released at the end of each case, so that the next press does not begin
        // with a button still down. After the Escape this release must not write the hotspot,
        // which the checks after the loop confirm.
        QTest::mouseRelease(handle, Qt::LeftButton, c.modifiers, InWindow(at));
    }
    EXPECT_EQ(data_.Hotspots[5], BuildDemoCampaign().tables.Hotspots[5]);
    EXPECT_FALSE(data_.Dirty);
}

TEST_F(StrategicMap, SaveImageWritesTheScreenAsTheWindowShowsItIntoAPngFileOnly) {
    OpenCampaign(BuildDemoCampaign());
    ASSERT_NE(OpenMapWindow(), nullptr);
    ClickListRow(List("lstMaps"), 5);
    QAction* save = mapWindow_->findChild<QAction*>("actSaveImage");
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isEnabled());
    const std::string picture = JoinPath(folder_, "campaign.png");

    // Any other name is refused before anything is written, and the dialog comes back.
    dialogs_.WillChoose(ChosenFile{ExePath(), kExeName});
    dialogs_.WillChoose(ChosenFile{picture, "campaign.png"});
    const auto exeBefore = ReadWholeFile(ExePath());
    save->trigger();
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_NE(dialogs_.Messages()[0].find("does not end in .png"), std::string::npos)
        << dialogs_.Messages()[0];
    // The refused name was the game's own program file, so its bytes are compared with a copy read
    // before the save. That the message appeared would not show that nothing had been written.
    EXPECT_EQ(*ReadWholeFile(ExePath()), *exeBefore);
    ASSERT_TRUE(dialogs_.ScriptUsedUp());
    EXPECT_EQ(dialogs_.shown.back().settings.initialFile, kExeName) << "the dialog comes back at the name";

    EXPECT_EQ(mapWindow_->statusBar()->currentMessage(), "Saved campaign.png");
    QImage written;
    ASSERT_TRUE(written.load(QString::fromStdString(picture), "PNG"));
    EXPECT_EQ(written.size(), QSize(800, 600));
    QCoreApplication::processEvents();
    // The picture and the window are two separate renderings of the scene, so a difference of 1 in
    // a colour channel is let through as rounding.
    EXPECT_LE(LargestDifferenceFromTheView(written.convertToFormat(QImage::Format_RGB32), View()), 1);

    // An existing picture is replaced only after a Yes, and then shows the new selection.
    ClickListRow(List("lstMaps"), 0);
    // No has to come before Yes, since both are compared with the first picture: after No the file
    // must still equal it, and after Yes it must not. The other way round the file would already
    // be replaced when No was tried.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        dialogs_.WillChoose(ChosenFile{picture, "campaign.png"});
        dialogs_.WillAnswer(answer);
        save->trigger();
        ASSERT_TRUE(dialogs_.ScriptUsedUp());
        EXPECT_EQ(dialogs_.Texts().back(), "Overwrite file " + picture + "?");
        QImage now;
        ASSERT_TRUE(now.load(QString::fromStdString(picture), "PNG"));
        EXPECT_EQ(now == written, answer == Answer::No);
    }

    // A folder that cannot be written says why and leaves nothing behind.
    const std::string missing = JoinPath(JoinPath(folder_, "gone"), "campaign.png");
    dialogs_.WillChoose(ChosenFile{missing, "campaign.png"});
    save->trigger();
    // rfind with position 0 finds a match at the start alone, so this asks whether the message
    // begins with "Error: ". The rest of it depends on the system and is printed if the check
    // fails.
    EXPECT_EQ(dialogs_.Messages().back().rfind("Error: ", 0), 0u) << dialogs_.Messages().back();
    EXPECT_FALSE(PathExists(missing));
}

// The window's longer messages show whole in its first size, beside the pointer's readout.
TEST_F(StrategicMap, TheStatusLineShowsTheWindowsMessagesWholeInItsFirstSize) {
    OpenCampaign(BuildDemoCampaign());
    ASSERT_NE(OpenMapWindow(), nullptr);
    mapWindow_->resize(880, 700);
    // 1024 x 768 has the same proportions as 800 x 600 but another size, so the picture has to be
    // scaled, and the long message with both sizes is the one that appears.
    QImage large(1024, 768, QImage::Format_RGB32);
    large.fill(Qt::darkGreen);
    const std::string picture = JoinPath(folder_, "screen.png");
    ASSERT_TRUE(large.save(QString::fromStdString(picture), "PNG"));
    const struct {
        const char* name;
        std::function<void()> act;
        const char* said;
    } cases[] = {
        {"a picture fitted to the screen",
         [&] {
             dialogs_.WillChoose(ChosenFile{picture, "screen.png"});
             mapWindow_->ChoosePicture();
         },
         "Showing screen.png under the map, fitted from 1024 x 768 pixels to the screen's 800 x 600"},
        {"a field that refuses a click on the map",
         [this] {
             TypeInto(Field("txtMapCenterX"), "12a");
             mapWindow_->activateWindow();
             ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == mapWindow_; }));
             ClickOnMap(GrabPoint(MapItemKind::Tile, 6));
         },
         "Center X: \"12a\" is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        QCoreApplication::processEvents();
        const QStatusBar* status = mapWindow_->statusBar();
        EXPECT_EQ(status->currentMessage().toStdString(), c.said);
        // The text is measured in the status bar's own font and compared with the room left for
        // it. Comparing the strings alone would pass even if the end of the message were hidden
        // behind the readout.
        EXPECT_LE(status->fontMetrics().horizontalAdvance(status->currentMessage()), MessageRoom(status));
    }
}

// The legend of the link styles shows whole however narrow the window or large its font.
TEST_F(StrategicMap, TheLegendShowsWholeAtAnyWidthAndFont) {
    OpenCampaign(BuildDemoCampaign());
    ASSERT_NE(OpenMapWindow(), nullptr);
    const auto* legend = mapWindow_->findChild<QLabel*>("lblLegend");
    ASSERT_NE(legend, nullptr);
    // The window's first font is kept, and each case scales that one. Scaling the current font
    // would multiply the factors: 1.6 followed by 2 would give 3.2 times the size where 2 is
    // meant.
    const QFont font = mapWindow_->font();
    const struct {
        int width;
        double fontScale;
    } cases[] = {{880, 1}, {700, 1}, {420, 1}, {880, 1.6}, {700, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " px wide, font x " + std::to_string(c.fontScale));
        QFont scaled = font;
        scaled.setPointSizeF(font.pointSizeF() * c.fontScale);
        mapWindow_->setFont(scaled);
        mapWindow_->resize(c.width, 700);
        // The new font and size take effect through events, so these are processed before the
        // legend is measured; otherwise its old geometry would be checked.
        QCoreApplication::processEvents();
        ASSERT_TRUE(legend->isVisible());
        const QRect inWindow(legend->mapTo(mapWindow_, QPoint(0, 0)), legend->size());
        EXPECT_TRUE(mapWindow_->rect().contains(inWindow)) << "the legend reaches out of the window";
        EXPECT_GE(legend->width(), legend->minimumSizeHint().width()) << "the legend is cut";
        // The height the legend needs depends on its width, as its lines wrap. A narrow window may
        // therefore make it taller, but never shorter than its text at the width it got.
        EXPECT_GE(legend->height(), legend->heightForWidth(legend->width())) << "the legend is cut";
    }
}

// Renders the window on the demo campaign for the README.
TEST_F(StrategicMap, RendersTheWindowOnTheDemoCampaignForTheReadme) {
    OpenCampaign(BuildDemoCampaign());
    ASSERT_NE(OpenMapWindow(), nullptr);
    ClickListRow(List("lstMaps"), 5);
    ClickListRow(List("lstConnections"), 2);
    // The size is set before the fit, because the fit uses the viewport's size at that moment, and
    // the events are processed before the picture is taken so that the layout has settled.
    mapWindow_->resize(900, 700);
    View()->FitToWindow();
    QCoreApplication::processEvents();
    const QImage image = mapWindow_->grab().toImage();
    // The grabbed picture is in device pixels: on a screen with a ratio of 2 the 900 x 700 window
    // gives 1800 x 1400.
    EXPECT_EQ(image.size(), mapWindow_->size() * mapWindow_->devicePixelRatio());
    SaveScreenshotWhenAsked(image, "strategic-map.png");
}

}  // namespace
}  // namespace bw::test
