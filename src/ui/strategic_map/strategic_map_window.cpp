// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/strategic_map_window.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

#include "platform/file_io.h"
#include "platform/qt/qt_text.h"
#include "ui/strategic_map/map_scene.h"
#include "ui/strategic_map/map_view.h"
#include "ui/strategic_map/screen_image.h"
#include "ui/strategic_map/strategic_scene.h"

namespace bw {

namespace {

constexpr double kZoomStep = 1.25;
constexpr int kSavedMessageMs = 10000;

}  // namespace

StrategicMapWindow::StrategicMapWindow(CampaignHost& host, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent, Qt::Window), host_(host), dialogs_(dialogs), view_(new MapView(host, this)) {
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
    tools->addSeparator();
    saveImage_ = tools->addAction(QStringLiteral("&Save Image..."), this, &StrategicMapWindow::SaveImage);
    saveImage_->setObjectName(QStringLiteral("actSaveImage"));
    saveImage_->setToolTip(QStringLiteral("Save the strategic screen as an 800 x 600 PNG picture"));
    saveImage_->setEnabled(TablesLoaded(host_.Data()));

    // What the two link styles mean.
    auto* legend = new QLabel(this);
    legend->setObjectName(QStringLiteral("lblLegend"));
    legend->setText(
        QStringLiteral("<span style=\"color:%1\"><b>- - -</b></span> the check refuses the link "
                       "(see Problems)&nbsp;&nbsp;&nbsp;<span style=\"color:%2\"><b>&middot; &middot; "
                       "&middot;</b></span> accepted, but no way back or no exit victory locations")
            .arg(MapScene::BrokenColour().name(), MapScene::IncompleteColour().name()));
    statusBar()->addPermanentWidget(legend);

    resize(880, 700);
}

void StrategicMapWindow::Sync() {
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    stale_ = false;
    view_->Sync();
    saveImage_->setEnabled(TablesLoaded(host_.Data()));
}

void StrategicMapWindow::SaveImage() {
    if (!TablesLoaded(host_.Data())) return;
    FileDialogSettings settings;
    settings.filter = "PNG image|*.png";
    settings.initialFolder = imageFolder_.empty() ? ParentFolder(host_.Data().OpenedPath) : imageFolder_;
    settings.initialFile = "Strategic Map.png";
    settings.defaultExtension = ".png";
    settings.pathMustExist = true;
    const std::optional<ChosenFile> chosen =
        ChooseFileToReplace(dialogs_, settings, ScreenImageTargetProblem);
    if (!chosen) return;
    imageFolder_ = ParentFolder(chosen->path);
    if (const Status written = SaveScreenImage(*view_->scene(), chosen->path); !written) {
        dialogs_.ShowMessage("Error: " + written.error().Text());
        return;
    }
    statusBar()->showMessage(QStringLiteral("Saved ") + ToQString(chosen->title), kSavedMessageMs);
}

void StrategicMapWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (stale_) Sync();
}

}  // namespace bw
