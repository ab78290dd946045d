// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window with the View menu's windows (Strategic Map, Problems, Unsaved Changes) on the
// offscreen platform, and the user's means of driving them: the View menu, clicks and drags on the
// map, double-clicks on a row of a list.

#include <functional>

#include <QGraphicsItem>
#include <QListWidget>
#include <QMenu>

#include "../main/main_window_fixture.h"
#include "ui/strategic_map/changes_window.h"
#include "ui/strategic_map/map_scene.h"
#include "ui/strategic_map/map_view.h"
#include "ui/strategic_map/problems_window.h"
#include "ui/strategic_map/strategic_map_window.h"

namespace bw::test {

class CampaignViewsTest : public MainWindowTest {
  protected:
    // View > Strategic Map: the window, shown, at zoom 1 so that a pixel of the view is a pixel of
    // the strategic screen. The main window is made active again, as after the user's next click.
    StrategicMapWindow* OpenMapWindow();
    // View > Problems and View > Unsaved Changes, the same way.
    ProblemsWindow* OpenProblemsWindow() {
        return problemsWindow_ = static_cast<ProblemsWindow*>(OpenListWindow("mnuViewProblems", "Problems"));
    }
    ChangesWindow* OpenChangesWindow() {
        return changesWindow_ = static_cast<ChangesWindow*>(OpenListWindow("mnuViewChanges", "Changes"));
    }

    MapView* View() const;
    MapScene* Scene() const { return View()->Scene(); }

    // The drawn item that stands for it (the rectangle of a tile or an arrow, not its label).
    QGraphicsItem* ItemOf(MapItemKind kind, int index, int to = -1) const;
    // How many different shapes of a kind the scene holds (a shape's label and mark count with it).
    int CountOf(MapItemKind kind) const;
    // A point of the item that no other shape covers, in scene coordinates: the middle of a tile's
    // or arrow's free left edge area, the centre of a cross, the middle of a line.
    QPointF GrabPoint(MapItemKind kind, int index, int to = -1) const;

    // A click, or a press, moves in steps and a release, as the window system delivers them, at
    // scene points.
    void ClickOnMap(QPointF at);
    void DragOnMap(QPointF from, QPointF to);
    // A scene point in the map window's coordinates, where the window system's events go.
    QPoint InWindow(QPointF scenePoint) const;

    // Double-clicks the row of a list window (the problem in that row).
    void DoubleClickRow(TextListWindow* window, int row);
    void DoubleClickProblem(int row) { DoubleClickRow(problemsWindow_, row); }
    // Opens the right-click menu on a row of a list window and runs act on it while it is up, the
    // menu already closing as after a click on one of its entries, which act may then trigger.
    void WithRowMenu(TextListWindow* window, int row, const std::function<void(QMenu&)>& act);
    std::vector<std::string> Problems() const { return Texts(problemsWindow_->List()); }

    StrategicMapWindow* mapWindow_ = nullptr;
    ProblemsWindow* problemsWindow_ = nullptr;
    ChangesWindow* changesWindow_ = nullptr;

  private:
    TextListWindow* OpenListWindow(const char* entry, const char* name);
};

}  // namespace bw::test
