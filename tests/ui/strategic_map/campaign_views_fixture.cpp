// SPDX-License-Identifier: GPL-3.0-or-later
#include "campaign_views_fixture.h"

#include <memory>
#include <set>

#include <QApplication>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QTest>
#include <QTimer>

namespace bw::test {

// Drives the campaign windows as a user would: View menu entries open them, and simulated mouse
// events go to their native window handles. Map helpers find a drawn item through the reference
// MapScene keeps for it, pick a scene point on it and convert that to window coordinates for the
// click or drag. They all reach the scene or window through mapWindow_, so OpenMapWindow must have
// succeeded first.
StrategicMapWindow* CampaignViewsTest::OpenMapWindow() {
    EXPECT_TRUE(ChooseMenu("mnuView", "mnuViewStrategicMap"));
    mapWindow_ = window_->findChild<StrategicMapWindow*>();
    EXPECT_NE(mapWindow_, nullptr);
    if (mapWindow_ == nullptr) return nullptr;
    mapWindow_->resize(900, 740);  // room for the whole screen and its margin at zoom 1
    EXPECT_TRUE(QTest::qWaitForWindowExposed(mapWindow_));
    View()->resetTransform();
    Reactivate();
    return mapWindow_;
}

// Finds the window by its object name; the callers in the header cast the result to the concrete
// type, so entry and name must belong together. A missing window fails the test and returns null.
TextListWindow* CampaignViewsTest::OpenListWindow(const char* entry, const char* name) {
    EXPECT_TRUE(ChooseMenu("mnuView", entry));
    auto* window = window_->findChild<TextListWindow*>(QString::fromLatin1(name));
    EXPECT_NE(window, nullptr) << name;
    if (window != nullptr) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    Reactivate();
    return window;
}

MapView* CampaignViewsTest::View() const { return mapWindow_->View(); }

QGraphicsItem* CampaignViewsTest::ItemOf(MapItemKind kind, int index, int to) const {
    for (QGraphicsItem* item : Scene()->items()) {
        const std::optional<MapItemRef> ref = MapScene::RefOf(item);
        if (!ref || ref->kind != kind || ref->index != index || (kind == MapItemKind::Link && ref->to != to))
            continue;
        // A label carries the same reference as its shape, so the item's class tells them apart:
        // rectangles for tiles and arrows, paths for the other kinds.
        const bool shape = kind == MapItemKind::Tile || kind == MapItemKind::Arrow
                               ? dynamic_cast<QGraphicsRectItem*>(item) != nullptr
                               : dynamic_cast<QGraphicsPathItem*>(item) != nullptr;
        if (shape) return item;
    }
    return nullptr;
}

int CampaignViewsTest::CountOf(MapItemKind kind) const {
    // Keyed by index and to, so a shape and its label collapse into one entry, while links from
    // one map to different maps stay separate.
    std::set<std::pair<int, int>> shapes;
    for (QGraphicsItem* item : Scene()->items()) {
        if (const std::optional<MapItemRef> ref = MapScene::RefOf(item); ref && ref->kind == kind) {
            shapes.emplace(ref->index, ref->to);
        }
    }
    return static_cast<int>(shapes.size());
}

QPointF CampaignViewsTest::GrabPoint(MapItemKind kind, int index, int to) const {
    const QGraphicsItem* item = ItemOf(kind, index, to);
    EXPECT_NE(item, nullptr) << static_cast<int>(kind) << " " << index;
    if (item == nullptr) return {};
    const QRectF box = item->sceneBoundingRect();
    switch (kind) {
        case MapItemKind::Tile:
            return QPointF(box.left() + 8, box.center().y() + 25);  // below the label, left of the links
        case MapItemKind::Link: {
            const auto* path = static_cast<const QGraphicsPathItem*>(item);
            // Path coordinates are returned as scene coordinates, which holds only while link
            // items sit untransformed at the scene origin.
            return path->path().pointAtPercent(0.3);
        }
        default:
            return box.center();
    }
}

QPoint CampaignViewsTest::InWindow(QPointF scenePoint) const {
    const QPoint inViewport = View()->mapFromScene(scenePoint);
    return View()->viewport()->mapTo(mapWindow_, inViewport);
}

void CampaignViewsTest::ClickOnMap(QPointF at) {
    QTest::mouseClick(mapWindow_->windowHandle(), Qt::LeftButton, {}, InWindow(at));
}

void CampaignViewsTest::DragOnMap(QPointF from, QPointF to) {
    QWindow* handle = mapWindow_->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, InWindow(from));
    constexpr int kSteps = 5;
    // The division is in floating point: x from 100 to 200 gives 120, 140, 160, 180, 200, so the
    // last move reaches the target before the release.
    for (int i = 1; i <= kSteps; ++i) QTest::mouseMove(handle, InWindow(from + (to - from) * i / kSteps));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, InWindow(to));
}

void CampaignViewsTest::DoubleClickRow(TextListWindow* window, int row) {
    QListWidget* list = window->List();
    QListWidgetItem* item = list->item(row);
    // Ends only this helper when the row does not exist; the calling test runs on.
    ASSERT_NE(item, nullptr);
    const QPoint at = list->viewport()->mapTo(window, list->visualItemRect(item).center());
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, at);
}

void CampaignViewsTest::WithRowMenu(TextListWindow* window, int row, const std::function<void(QMenu&)>& act) {
    QListWidget* list = window->List();
    QListWidgetItem* item = list->item(row);
    ASSERT_NE(item, nullptr);
    // Held by the timer too, which without a menu runs only after this returns.
    const auto opened = std::make_shared<bool>(false);
    // Queued before the signal because a menu run modally blocks the emit below; its nested event
    // loop then fires this timer while the menu is up.
    QTimer::singleShot(0, [opened, act] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        *opened = true;
        menu->close();
        act(*menu);
    });
    emit list->customContextMenuRequested(list->visualItemRect(item).center());
    EXPECT_TRUE(*opened) << "no menu opened";
}

}  // namespace bw::test
