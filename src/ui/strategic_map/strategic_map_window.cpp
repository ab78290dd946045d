// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/strategic_map_window.h"

#include <QAction>
#include <QToolBar>

#include "ui/strategic_map/map_view.h"

namespace bw {

namespace {

constexpr double kZoomStep = 1.25;

}  // namespace

StrategicMapWindow::StrategicMapWindow(CampaignHost& host, QWidget* parent)
    : QMainWindow(parent, Qt::Window), view_(new MapView(host, this)) {
    setObjectName(QStringLiteral("StrategicMap"));
    setWindowTitle(QStringLiteral("Strategic Map"));
    view_->setObjectName(QStringLiteral("mapView"));
    setCentralWidget(view_);

    QToolBar* tools = addToolBar(QStringLiteral("View"));
    tools->setObjectName(QStringLiteral("tbrMap"));
    tools->setMovable(false);
    QAction* fit = tools->addAction(QStringLiteral("&Fit to Window"), view_, &MapView::FitToWindow);
    fit->setObjectName(QStringLiteral("actFitToWindow"));
    fit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    QAction* zoomIn =
        tools->addAction(QStringLiteral("Zoom &In"), view_, [this] { view_->ZoomBy(kZoomStep); });
    zoomIn->setObjectName(QStringLiteral("actZoomIn"));
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    QAction* zoomOut =
        tools->addAction(QStringLiteral("Zoom &Out"), view_, [this] { view_->ZoomBy(1 / kZoomStep); });
    zoomOut->setObjectName(QStringLiteral("actZoomOut"));
    zoomOut->setShortcut(QKeySequence::ZoomOut);

    resize(880, 700);
}

void StrategicMapWindow::Sync() {
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    stale_ = false;
    view_->Sync();
}

void StrategicMapWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (stale_) Sync();
}

}  // namespace bw
