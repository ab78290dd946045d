// SPDX-License-Identifier: GPL-3.0-or-later
// The strategic map under a real X server, with the pointer over the map: a drag step, a selection
// change and a field commit on the largest campaign with every map linked, each against moving one
// rectangle in a bare QGraphicsScene holding as many items, shown in a view of the same size. Every
// operation is timed until its repaint has reached the X server. scripts/run-benchmarks starts Xvfb
// for it.
// Usage: map_bench [--only=TEXT] [--rounds=N]

#include <cstdio>
#include <memory>
#include <random>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTest>

#include "full_campaign.h"
#include "model/table_blocks.h"
#include "paired_runner.h"
#include "platform/file_io.h"
#include "platform/install_location.h"
#include "platform/qt/field_commit_guard.h"
#include "platform/qt/qt_dialogs.h"
#include "ui/main/form1.h"
#include "ui/strategic_map/map_scene.h"
#include "ui/strategic_map/map_view.h"
#include "ui/strategic_map/problems_window.h"
#include "ui/strategic_map/strategic_map_window.h"

namespace bw::bench {
namespace {

// Lets every posted event run (the repaints among them) and waits until the X server has handled
// every request they made.
void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QGuiApplication::sync();
    QCoreApplication::processEvents();
}

// The yardstick: a view of the same size and look over a scene of as many rectangles, one of which
// is moved to and fro.
class BareScene {
  public:
    BareScene(int items, QSize viewSize, const QRectF& sceneRect) : scene_(sceneRect) {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> x(0, 800 - 88), y(0, 600 - 62);
        for (int i = 0; i < items; ++i) {
            QGraphicsRectItem* item =
                scene_.addRect(0, 0, 88, 62, QPen(Qt::darkGray, 1.2), QColor(0xFF, 0xFC, 0xF3));
            item->setPos(x(random), y(random));
            moved_ = item;
        }
        view_.setScene(&scene_);
        view_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        view_.setWindowTitle("bare scene");
        view_.resize(viewSize);
        view_.move(0, 0);
        view_.show();
        view_.fitInView(sceneRect, Qt::KeepAspectRatio);
    }

    bool Move() {
        step_ = !step_;
        moved_->moveBy(step_ ? 12 : -12, 0);
        Settle();
        return true;
    }

    bool Exposed() { return QTest::qWaitForWindowExposed(&view_); }

  private:
    QGraphicsScene scene_;
    QGraphicsView view_;
    QGraphicsRectItem* moved_ = nullptr;
    bool step_ = false;
};

// The map whose tile and hotspot the drags move: one in the middle of the grid, linked both ways to
// four neighbours.
constexpr int kDraggedMap = 24;

// The least a hotspot's drag step can cost while its cross and links are drawn as they are: the same
// shapes moved in a view of the same size whose scene holds nothing else but the screen and its
// grid, as if everything that does not move were one picture that costs nothing to draw again.
class DraggedShapesAlone {
  public:
    DraggedShapesAlone(const StrategicData& data, int map, QSize viewSize, const QRectF& sceneRect)
        : data_(data), map_(map) {
        view_.setScene(&scene_);
        view_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        view_.setOptimizationFlag(QGraphicsView::DontSavePainterState);
        view_.setWindowTitle("dragged shapes alone");
        view_.resize(viewSize);
        view_.move(0, 0);
        view_.show();
        view_.fitInView(sceneRect, Qt::KeepAspectRatio);
        Show();
    }

    bool Move() {
        step_ = !step_;
        data_.Hotspots[static_cast<std::size_t>(map_)].X += step_ ? 10 : -10;
        Show();
        Settle();
        return true;
    }

    bool Exposed() { return QTest::qWaitForWindowExposed(&view_); }
    int Links() const { return static_cast<int>(scene_.Shown().links.size()); }

  private:
    // Only the hotspot and the links that end at it.
    void Show() {
        StrategicScene all = BuildStrategicScene(data_);
        StrategicScene dragged;
        for (const HotspotShape& h : all.hotspots) {
            if (h.map == map_) dragged.hotspots.push_back(h);
        }
        for (const LinkShape& l : all.links) {
            if (l.from == map_ || l.to == map_) dragged.links.push_back(l);
        }
        scene_.Show(std::move(dragged), MapHighlight{});
    }

    StrategicData data_;
    int map_;
    MapScene scene_;
    QGraphicsView view_;
    bool step_ = false;
};

// The two maps the selection change goes back and forth between.
constexpr int kSelectedMaps[] = {10, 30};

struct Session {
    StrategicData data;
    QtDialogs dialogs{nullptr};
    SystemInstallLocation installLocation;
    std::unique_ptr<Form1> form;
    StrategicMapWindow* map = nullptr;
    std::unique_ptr<BareScene> bare;
    std::unique_ptr<DraggedShapesAlone> draggedAlone;
    bool dragging = false;
    bool dragStep = false;
    int selected = 0;
    int committed = 0;

    MapView* View() const { return map->View(); }

    QPoint InWindow(QPointF scenePoint) const {
        return View()->viewport()->mapTo(map, View()->mapFromScene(scenePoint));
    }

    bool Open() {
        const std::string exe = JoinPath(FullCampaignFolder(), kExeName);
        form = std::make_unique<Form1>(data, dialogs, installLocation, std::string());  // no recent list
        dialogs.SetOwner(form.get());
        form->move(900, 0);
        form->show();
        form->OpenFile(ChosenFile{exe, kExeName});
        if (data.Roster.Count() != kMapCount) return false;
        form->findChild<QAction*>("mnuViewStrategicMap")->trigger();
        form->findChild<QAction*>("mnuViewProblems")->trigger();
        map = form->findChild<StrategicMapWindow*>();
        if (map == nullptr || !QTest::qWaitForWindowExposed(map)) return false;
        map->move(0, 0);
        Settle();
        bare = std::make_unique<BareScene>(static_cast<int>(View()->scene()->items().size()),
                                           View()->viewport()->size(), View()->sceneRect());
        if (!bare->Exposed()) return false;
        draggedAlone = std::make_unique<DraggedShapesAlone>(data, kDraggedMap, View()->viewport()->size(),
                                                            View()->sceneRect());
        if (!draggedAlone->Exposed()) return false;
        map->raise();
        map->activateWindow();
        // The pointer over the map, as it is while the user drags there.
        QCursor::setPos(View()->viewport()->mapToGlobal(View()->viewport()->rect().center()));
        Settle();
        std::printf("map scene: %d items; links of the dragged hotspot: %d; pointer over the map: %s\n",
                    static_cast<int>(View()->scene()->items().size()), draggedAlone->Links(),
                    View()->viewport()->rect().contains(View()->viewport()->mapFromGlobal(QCursor::pos()))
                        ? "yes"
                        : "NO");
        return View()->viewport()->rect().contains(View()->viewport()->mapFromGlobal(QCursor::pos()));
    }

    // A map's hotspot.
    QPointF Hotspot(int m) const {
        const bw::Hotspot& h = data.Hotspots[static_cast<std::size_t>(m)];
        return QPointF(h.X, h.Y);
    }

    // A point of the map's tile that nothing else covers: below its label, left of its links.
    QPointF TilePoint(int m) const {
        const StrMapEntry& t = data.StrMap[static_cast<std::size_t>(m)];
        return QPointF(t.Left + 8, t.Top + t.Height - 10);
    }

    QPointF grab;

    // One step of a drag of the shape at `from`: the press comes before the first step.
    bool DragStep(QPointF from) {
        if (dragging && from != grab) EndDrag();
        grab = from;
        if (!dragging) {
            form->findChild<QListWidget*>("lstMaps")->setCurrentRow(kDraggedMap);
            Settle();
            QTest::mousePress(map->windowHandle(), Qt::LeftButton, {}, InWindow(grab));
            Settle();
            dragging = true;
        }
        dragStep = !dragStep;
        QTest::mouseMove(map->windowHandle(), InWindow(grab + QPointF(dragStep ? 14 : 4, 0)));
        Settle();
        return true;
    }

    void EndDrag() {
        if (!dragging) return;
        QTest::mouseRelease(map->windowHandle(), Qt::LeftButton, {},
                            InWindow(Hotspot(kDraggedMap) + QPointF(dragStep ? 14 : 4, 0)));
        dragging = false;
        Settle();
    }

    // The main window's list moved to another map with the views not told yet, so that the time is
    // the map's own: the restyle of what the selection highlights, and its repaint.
    void SelectWithoutTelling() {
        EndDrag();
        const QSignalBlocker quiet(form.get());
        selected = selected == kSelectedMaps[0] ? kSelectedMaps[1] : kSelectedMaps[0];
        form->findChild<QListWidget*>("lstMaps")->setCurrentRow(selected);
        Settle();
    }

    // The repaint of the places a selection change touches, with nothing restyled: each of the two
    // maps' tiles with the links, arrow and labels around it, drawn again from what is cached.
    bool RepaintSelectionPlaces() {
        for (const int m : kSelectedMaps) {
            const StrMapEntry& t = data.StrMap[static_cast<std::size_t>(m)];
            View()->scene()->update(QRectF(t.Left - 20, t.Top - 20, t.Width + 40, t.Height + 40));
        }
        Settle();
        return true;
    }

    bool FollowSelection() {
        map->Sync();
        Settle();
        return true;
    }

    // The focus in the selected map's Left field, as it is before the user types there.
    QLineEdit* FocusLeft() {
        EndDrag();
        QLineEdit* left = form->findChild<QLineEdit*>("txtMapLeft");
        if (!left->hasFocus()) {
            form->activateWindow();
            left->setFocus();
            Settle();
        }
        return left;
    }

    // A new value in the selected map's Left field, the field left with Tab: the commit, and every
    // window's update after it.
    void TypeLeft() {
        QLineEdit* left = FocusLeft();
        committed = !committed;
        const int stored =
            data.StrMap[static_cast<std::size_t>(form->findChild<QListWidget*>("lstMaps")->currentRow())]
                .Left;
        left->setText(QString::number(stored + (committed ? 6 : -6)));
        Settle();
    }

    // The focus goes back to the field in the next round's set-up, outside the time.
    bool Commit() {
        QLineEdit* left = form->findChild<QLineEdit*>("txtMapLeft");
        QTest::keyClick(left, Qt::Key_Tab);
        Settle();
        return !left->hasFocus();
    }
};

}  // namespace
}  // namespace bw::bench

int main(int argc, char** argv) {
    using namespace bw::bench;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("map-drag-step-tile: not measured (no X display)\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    int qtArgc = 1;
    bw::GuardedApplication app(qtArgc, argv);
    Session session;
    if (!session.Open()) {
        std::printf("map-drag-step-tile: not measured (the campaign or the windows did not open)\n");
        return 1;
    }
    Session* s = &session;
    const auto bareMove = [s] { return s->bare->Move(); };
    // A tile moves its rectangle and label; a hotspot moves its cross and the links that end at it.
    Comparison dragTile{"map-drag-step-tile", [s] { return s->DragStep(s->TilePoint(kDraggedMap)); },
                        bareMove, 1.5, 4e-3};
    Comparison dragHotspot{"map-drag-step-hotspot", [s] { return s->DragStep(s->Hotspot(kDraggedMap)); },
                           bareMove, 1.5, 4e-3};
    Comparison select{"map-selection-change", [s] { return s->FollowSelection(); }, bareMove, 1.5, 4e-3};
    select.oursSetUp = [s] { s->SelectWithoutTelling(); };
    Comparison commit{"field-commit-both-windows", [s] { return s->Commit(); }, bareMove, 2.0};
    commit.oursSetUp = [s] { s->TypeLeft(); };
    // For reference: the Tab out of the field with its value unchanged, which commits nothing: the
    // repaint of the field it leaves and of the control it enters, the least a commit by Tab costs.
    Comparison tabAlone{"field-tab-alone", [s] { return s->Commit(); }, bareMove, kNoGoal};
    tabAlone.oursSetUp = [s] { s->FocusLeft(); };
    // For reference: the least a selection change can cost, whatever its restyle costs.
    Comparison repaintOnly{"map-selection-repaint-only", [s] { return s->RepaintSelectionPlaces(); },
                           bareMove, kNoGoal};
    // For reference: the hotspot's cross and links moved with nothing else to draw again around them.
    Comparison draggedAlone{"map-drag-step-hotspot-shapes-alone", [s] { return s->draggedAlone->Move(); },
                            bareMove, kNoGoal};
    return RunComparisons(argc, argv,
                          {dragTile, dragHotspot, select, commit, tabAlone, repaintOnly, draggedAlone});
}
