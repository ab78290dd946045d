// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/strategic_map_window.h"

#include <QAction>
#include <QDropEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/file_io.h"
#include "platform/qt/dragged_file.h"
#include "platform/qt/qt_text.h"
#include "ui/strategic_map/map_scene.h"
#include "ui/strategic_map/map_view.h"
#include "ui/strategic_map/screen_image.h"
#include "ui/strategic_map/strategic_scene.h"

namespace bw {

namespace {

// Zooming out multiplies by 1 / 1.25 = 0.8, so the factors of one step in and one step out
// multiply to 1.
constexpr double kZoomStep = 1.25;
// Milliseconds. Besides a saved image, this times the messages about the picture under the map and
// the view's notices.
constexpr int kSavedMessageMs = 10000;
// The pointer's readout is painted at most this often: more is more than an eye reads, and each
// paint is one more for the window system while a drag redraws the map.
constexpr int kReadoutMs = 50;

}  // namespace

// The order of the body matters: the tool bar's widgets must exist before FollowPicture uses them,
// and the event filters go on last because findChildren finds only the widgets made by then. host
// and dialogs are kept as references, so both must outlive the window.
StrategicMapWindow::StrategicMapWindow(CampaignHost& host, Dialogs& dialogs, std::string settingsFile,
                                       QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      host_(host),
      dialogs_(dialogs),
      settingsFile_(std::move(settingsFile)),
      view_(new MapView(host, this)) {
    setObjectName(QStringLiteral("StrategicMap"));
    setWindowTitle(QStringLiteral("Strategic Map"));
    view_->setObjectName(QStringLiteral("mapView"));
    // The map, and under it a row that explains the two link styles: a row of its own, wrapped to
    // the window's width, so that it is whole at any width and the status line keeps its room for
    // messages.
    auto* central = new QWidget(this);
    auto* rows = new QVBoxLayout(central);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The stretch of 1, against the legend's 0, gives the map all the height that the legend does
    // not need.
    rows->addWidget(view_, 1);
    auto* legend = new QLabel(central);
    legend->setObjectName(QStringLiteral("lblLegend"));
    legend->setWordWrap(true);
    legend->setContentsMargins(6, 3, 6, 3);
    // The colours are asked of MapScene, not repeated here, so a change of them there reaches the
    // legend too.
    legend->setText(
        QStringLiteral("<span style=\"color:%1\"><b>- - -</b></span> the check refuses the link "
                       "(see Problems)&nbsp;&nbsp;&nbsp; <span style=\"color:%2\"><b>&middot; &middot; "
                       "&middot;</b></span> accepted, but no way back or no exit victory locations")
            .arg(MapScene::BrokenColour().name(), MapScene::IncompleteColour().name()));
    rows->addWidget(legend);
    setCentralWidget(central);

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
    // Nothing is drawn before a file is opened. Sync sets this again, so the action comes alive
    // with the first tables drawn.
    saveImage_->setEnabled(TablesLoaded(host_.Data()));
    AddPictureTools(tools);

    // Where the pointer is, or where a drag puts its shape; wide enough for the longest text, so
    // that a new one is only painted, never laid out. Messages have the rest of the status line.
    readout_ = new QLabel(this);
    readout_->setObjectName(QStringLiteral("lblReadout"));
    readout_->setFixedSize(
        readout_->fontMetrics().horizontalAdvance(QStringLiteral("Center X 800, Center Y 600")) + 8,
        readout_->sizeHint().height());
    statusBar()->addPermanentWidget(readout_);
    readoutTimer_.setSingleShot(true);
    readoutTimer_.setInterval(kReadoutMs);
    // The text is read when the timer fires, not when it was started, so the newest one is shown.
    connect(&readoutTimer_, &QTimer::timeout, this, [this] { readout_->setText(readoutText_); });
    connect(view_, &MapView::Readout, this, &StrategicMapWindow::ReadOut);
    connect(view_, &MapView::Notice, this,
            [this](const QString& text) { statusBar()->showMessage(text, kSavedMessageMs); });

    resize(880, 700);

    // A failed read below leaves picture_ null but choice_ whole, so the path and the wish to show
    // it survive.
    choice_ = StoredMapPicture(settingsFile_);
    if (!choice_.path.empty()) {
        if (Result<MapPicture> read = ReadMapPicture(choice_.path)) {
            picture_ = read->image;
        } else {
            // Kept in the settings: the picture may be on a drive that is not there today.
            statusBar()->showMessage(QStringLiteral("The picture under the map could not be read: ") +
                                         ToQString(read.error().Text()),
                                     kSavedMessageMs);
        }
    }
    // Needed even without a picture: it disables the picture tools and gives the slider the stored
    // opacity.
    FollowPicture();

    // A picture dropped from a file manager is shown as one chosen; the main window, watching the
    // same parts, takes a dropped game file before this sees it.
    setAcceptDrops(true);
    installEventFilter(this);
    // Qt hands a drag to the innermost widget that accepts drops, so the window's own filter
    // misses one over such a child. A child added after this loop gets no filter.
    for (QWidget* part : findChildren<QWidget*>()) {
        if (part->acceptDrops()) part->installEventFilter(this);
    }
}

// Entering decides whether the drag carries a picture, moving relies on that answer, and dropping
// looks at the data again because it needs the path. True ends the event here; every other drag
// goes on to the widget it was meant for.
bool StrategicMapWindow::eventFilter(QObject* watched, QEvent* event) {
    // Call this only for the drag and drop cases below: the cast holds because Qt's enter and move
    // events derive from QDropEvent, and would be wrong for any other event.
    const auto picture = [event] {
        const std::optional<DraggedPath> dragged =
            DraggedLocalPath(static_cast<QDropEvent*>(event)->mimeData());
        return dragged && !dragged->folder && IsMapPictureName(dragged->file.title)
                   ? std::optional(dragged->file)
                   : std::nullopt;
    };
    switch (event->type()) {
        case QEvent::DragEnter:
            pictureDragged_ = picture().has_value();
            [[fallthrough]];
        case QEvent::DragMove:
            // Moves come in great number, so they use the answer found on entering and do not
            // examine the data again.
            if (!pictureDragged_) break;
            static_cast<QDropEvent*>(event)->acceptProposedAction();
            return true;
        case QEvent::Drop:
            // The queued call below takes its own copy of the file, since dropped is gone by the
            // time it runs.
            if (const std::optional<ChosenFile> dropped = picture()) {
                static_cast<QDropEvent*>(event)->acceptProposedAction();
                // Read once the drop has ended, so that the file manager is not kept waiting on a message.
                QMetaObject::invokeMethod(
                    this, [this, file = *dropped] { UsePicture(file); }, Qt::QueuedConnection);
                return true;
            }
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// A running timer is left alone. Restarting it at each text would put the readout off for as long
// as the pointer keeps moving. Texts at 0, 20 and 40 ms lead to one paint at about 50 ms, with the
// third.
void StrategicMapWindow::ReadOut(const QString& text) {
    readoutText_ = text;
    if (!readoutTimer_.isActive()) readoutTimer_.start();
}

// Runs before the stored choice is read, so it leaves the tools without their state; FollowPicture
// fills that in at the end of the constructor.
void StrategicMapWindow::AddPictureTools(QToolBar* tools) {
    tools->addSeparator();
    QAction* choose =
        tools->addAction(QStringLiteral("&Picture..."), this, &StrategicMapWindow::ChoosePicture);
    choose->setObjectName(QStringLiteral("actChoosePicture"));
    choose->setToolTip(QStringLiteral(
        "Show a picture under the map, such as a screenshot of the game's strategic screen, to place the "
        "maps over it"));
    showPicture_ = tools->addAction(QStringLiteral("Sho&w Picture"), this, &StrategicMapWindow::ShowPicture);
    showPicture_->setObjectName(QStringLiteral("actShowPicture"));
    showPicture_->setCheckable(true);
    showPicture_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    pictureOpacity_ = new QSlider(Qt::Horizontal, tools);
    pictureOpacity_->setObjectName(QStringLiteral("sldPictureOpacity"));
    // Set before valueChanged is connected: a new range can move the slider's value, and
    // SetPictureOpacity would then store a choice not yet read over the one in the settings.
    pictureOpacity_->setRange(kLeastPictureOpacity, 100);
    pictureOpacity_->setPageStep(10);
    pictureOpacity_->setFixedWidth(90);
    pictureOpacity_->setToolTip(QStringLiteral("How strongly the picture shows"));
    pictureOpacity_->setAccessibleName(QStringLiteral("Picture opacity"));
    connect(pictureOpacity_, &QSlider::valueChanged, this, &StrategicMapWindow::SetPictureOpacity);
    // Dragged, the slider is kept in the settings once, where it is let go.
    connect(pictureOpacity_, &QSlider::sliderReleased, this,
            [this] { StoreMapPicture(settingsFile_, choice_); });
    tools->addWidget(pictureOpacity_);
}

void StrategicMapWindow::ChoosePicture() {
    FileDialogSettings settings;
    settings.filter = MapPictureFilter();
    // Starts beside the picture in use, even one that could not be read, and otherwise beside the
    // opened game file.
    settings.initialFolder =
        choice_.path.empty() ? ParentFolder(host_.Data().OpenedPath) : ParentFolder(choice_.path);
    settings.fileMustExist = true;
    if (const std::optional<ChosenFile> chosen = dialogs_.ChooseFileToOpen(settings)) UsePicture(*chosen);
}

// The file is read before anything changes, so a failure leaves the former picture, its tools and
// the settings as they were.
void StrategicMapWindow::UsePicture(const ChosenFile& file) {
    Result<MapPicture> read = ReadMapPicture(file.path);
    if (!read) {
        dialogs_.ShowMessage("Error: " + read.error().Text());
        return;
    }
    picture_ = read->image;
    choice_.path = file.path;
    // A newly chosen picture is shown even if the former one had been switched off.
    choice_.shown = true;
    FollowPicture();
    StoreMapPicture(settingsFile_, choice_);
    QString shown = QStringLiteral("Showing ") + ToQString(file.title) + QStringLiteral(" under the map");
    // The sizes differ when reading had to fit the picture. The arg calls work on the appended
    // literal alone, so a "%1" in the file's title stays as it is.
    if (read->original != picture_.size()) {
        shown += QStringLiteral(", fitted from %1 x %2 pixels to the screen's %3 x %4")
                     .arg(read->original.width())
                     .arg(read->original.height())
                     .arg(picture_.width())
                     .arg(picture_.height());
    }
    statusBar()->showMessage(shown, kSavedMessageMs);
}

void StrategicMapWindow::ShowPicture(bool shown) {
    choice_.shown = shown;
    FollowPicture();
    StoreMapPicture(settingsFile_, choice_);
}

// Each step of a drag redraws the picture but is not stored; sliderReleased does that once. A
// change by key comes with the slider not held down and no release to follow, so it is stored
// here.
void StrategicMapWindow::SetPictureOpacity(int percent) {
    choice_.opacity = percent;
    FollowPicture();
    if (!pictureOpacity_->isSliderDown()) StoreMapPicture(settingsFile_, choice_);
}

void StrategicMapWindow::FollowPicture() {
    const bool showing = choice_.shown && !picture_.isNull();
    // A null image stands for no picture. The scene takes a fraction: 40 percent becomes 0.4.
    view_->Scene()->ShowPicture(showing ? picture_ : QImage(), choice_.opacity / 100.0);
    // Without the blocker, setValue below would call SetPictureOpacity, which comes back here and
    // writes the settings.
    const QSignalBlocker quiet(pictureOpacity_);
    showPicture_->setEnabled(!picture_.isNull());
    // The action needs no blocker: it is connected through triggered, which setChecked does not
    // emit.
    showPicture_->setChecked(showing);
    pictureOpacity_->setEnabled(showing);
    pictureOpacity_->setValue(choice_.opacity);
}

// However many changes come while the window is hidden, they cost one redraw, made by showEvent.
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
    // The method is public and can be called without the action, so the disabled action alone does
    // not keep an empty screen from being saved.
    if (!TablesLoaded(host_.Data())) return;
    FileDialogSettings settings;
    settings.filter = "PNG image|*.png";
    // The folder is remembered only as long as this window lives; the first time, the opened game
    // file's folder is offered.
    settings.initialFolder = imageFolder_.empty() ? ParentFolder(host_.Data().OpenedPath) : imageFolder_;
    settings.initialFile = "Strategic Map.png";
    settings.defaultExtension = ".png";
    settings.pathMustExist = true;
    // ScreenImageTargetProblem goes along so that a name without ".png" can be turned down while
    // choosing, before anything is written.
    const std::optional<ChosenFile> chosen =
        ChooseFileToReplace(dialogs_, settings, ScreenImageTargetProblem);
    if (!chosen) return;
    // Remembered before writing, so that after a failure the next attempt starts in the same
    // folder.
    imageFolder_ = ParentFolder(chosen->path);
    if (const Status written = SaveScreenImage(*view_->scene(), chosen->path); !written) {
        dialogs_.ShowMessage("Error: " + written.error().Text());
        return;
    }
    statusBar()->showMessage(QStringLiteral("Saved ") + ToQString(chosen->title), kSavedMessageMs);
}

// Qt marks a widget visible before it sends this event, so Sync draws now and does not put it off
// again.
void StrategicMapWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (stale_) Sync();
}

}  // namespace bw
