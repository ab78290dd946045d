// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's edit history and what it does for the Strategic Map and Problems windows: the
// selections and moves they ask for, and the View menu that opens them.

#include <algorithm>
#include <tuple>

#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>

#include "platform/qt/qt_text.h"
#include "ui/main/connections.h"
#include "ui/main/form1.h"
#include "ui/main/table_undo.h"
#include "ui/main/window_places.h"
#include "ui/strategic_map/changes_window.h"
#include "ui/strategic_map/map_view.h"
#include "ui/strategic_map/problems_window.h"
#include "ui/strategic_map/strategic_map_window.h"
#include "ui_Form1.h"

namespace bw {

namespace {

// How long the status line shows the name of a step taken back or made again.
constexpr int kStepMessageMilliseconds = 5000;
// And of why a command from another window did nothing.
constexpr int kRefusalMessageMilliseconds = 8000;

// The View menu's windows' keys in the settings file, which are also their object names.
constexpr const char* kMapWindowKey = "StrategicMap";
constexpr const char* kProblemsWindowKey = "Problems";
constexpr const char* kChangesWindowKey = "Changes";

// The key a View menu window's place is kept under: its object name, which stays readable while the
// window is being destroyed; nullptr for any other object.
const char* WindowKey(const QObject* window) {
    const QString name = window->objectName();
    for (const char* key : {kMapWindowKey, kProblemsWindowKey, kChangesWindowKey}) {
        if (name == QLatin1String(key)) return key;
    }
    return nullptr;
}

// The available area of the screen that holds most of rect; empty when no screen holds any of it.
QRect ScreenHolding(const QRect& rect) {
    QRect best;
    qint64 most = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shared = screen->availableGeometry().intersected(rect);
        const qint64 area = qint64(shared.width()) * shared.height();
        if (area > most) {
            most = area;
            best = screen->availableGeometry();
        }
    }
    return best;
}

}  // namespace

// ---- History

void Form1::RecordEdit(const QString& what, const StepTarget& target, const std::function<void()>& edit) {
    if (recording_) {
        edit();
        return;
    }
    const ExeTables before = TablesOf(data_);
    const bool wasDirty = data_.Dirty;
    {
        const QScopedValueRollback recording(recording_, true);
        edit();
    }
    TablesChange change = ChangedCells(before, TablesOf(data_));
    if (change.empty()) {
        data_.Dirty = wasDirty;  // an edit that changed no cell leaves nothing unsaved behind
        return;
    }
    history_.push(
        new TableEditCommand(what, data_, std::move(change), [this, target] { ShowAfterStep(target); }));
    emit ModelChanged();
}

void Form1::ShowAfterStep(const StepTarget& target) {
    const SelectionNotice notice(*this);
    int map = target.map >= 0 ? target.map : SelectedMap();
    int destination = target.map >= 0 ? target.destination : SelectedDestination();
    const bool arrowAlone = target.arrow >= 0 && target.map < 0;
    if (arrowAlone) {
        if (const auto connection = ConnectionShowingArrow(data_, SelectedMap(), target.arrow)) {
            std::tie(map, destination) = *connection;
        }
    }
    if (map >= 0 && map < ui->lstMaps->count()) {
        {
            const QSignalBlocker blocker(ui->lstMaps);
            ui->lstMaps->setCurrentRow(map);
        }
        ShowMapFields(map);
        FillConnectionList(map);
        if (ui->lstConnections->count() > 0) {
            const int row = ConnectionRow(destination);
            SelectFromCode(ui->lstConnections, row >= 0 ? row : 0, &Form1::lstConnections_Click);
        }
        ui->cmdDeleteConnection->setEnabled(ui->lstConnections->count() > 0);
    }
    if (arrowAlone && ShownArrow() != target.arrow) {
        // No connection uses the arrow: it is shown alone, given to no connection.
        ShowingConnection = true;
        SelectFromCode(ui->cboArrows, target.arrow, &Form1::cboArrows_Click);
        ShowingConnection = false;
    } else if (ui->lstConnections->count() == 0) {
        // Without a connection the arrow fields keep the arrow they show, with its numbers as they are now.
        ShowArrow(ui->cboArrows->currentIndex());
    }
    emit ModelChanged();
}

void Form1::RunStep(bool undo) {
    if (!CommitFocusedField()) return;
    const QString step = undo ? history_.undoText() : history_.redoText();
    if (undo ? !history_.canUndo() : !history_.canRedo()) return;
    if (undo) {
        history_.undo();
    } else {
        history_.redo();
    }
    statusBar()->showMessage((undo ? QStringLiteral("Undone: ") : QStringLiteral("Redone: ")) + step,
                             kStepMessageMilliseconds);
}

// ---- The Strategic Map and Problems windows

bool Form1::CommitFocusedField(bool fromOtherWindow) {
    const QWidget* focused = focusWidget();
    for (int f = 0; f <= static_cast<int>(NumericField::ArrowHeight); ++f) {
        const auto field = static_cast<NumericField>(f);
        QLineEdit* edit = FieldFor(field);
        if (edit != focused) continue;
        if (Validate(edit, field)) return true;
        const QWidget* active = QApplication::activeWindow();
        if (fromOtherWindow || (active != nullptr && active != this)) ShowRefusal(edit, field);
        return false;
    }
    return true;
}

void Form1::ShowRefusal(QLineEdit* edit, NumericField field) {
    // The field that blocks may be hidden under the window the user works in: bring it up.
    raise();
    activateWindow();
    edit->setFocus();
    edit->selectAll();
    const QString text = edit->text();
    const bool digits = !text.isEmpty() &&
                        std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const QString why = QStringLiteral("%1%2: \"%3\" %4")
                            .arg(IsArrowField(field) ? QStringLiteral("Arrow ") : QString(),
                                 QString::fromLatin1(FieldName(field)), text,
                                 digits ? QStringLiteral("is too large") : QStringLiteral("is not a number"));
    if (mapWindow_ != nullptr && mapWindow_->isVisible()) {
        mapWindow_->statusBar()->showMessage(why, kRefusalMessageMilliseconds);
    }
    for (TextListWindow* list :
         {static_cast<TextListWindow*>(problemsWindow_), static_cast<TextListWindow*>(changesWindow_)}) {
        if (list != nullptr && list->isVisible()) list->ShowStatus(why, kRefusalMessageMilliseconds);
    }
}

bool Form1::Pick(const MapPick& pick) {
    if (pick.Empty()) return false;
    if (!CommitFocusedField(/*fromOtherWindow=*/true)) return false;
    const SelectionNotice notice(*this);  // the map, its connection and the arrow: one selection
    int map = pick.map;
    int destination = pick.destination;
    if (pick.arrow >= 0) {
        const std::optional<std::pair<int, int>> connection =
            ConnectionShowingArrow(data_, SelectedMap(), pick.arrow);
        map = connection ? connection->first : -1;
        destination = connection ? connection->second : -1;
    }
    // As a click on the list does: the selection handler runs when the selection changes.
    if (map >= 0 && map < ui->lstMaps->count()) ui->lstMaps->setCurrentRow(map);
    if (destination >= 0 && map == SelectedMap()) {
        if (const int row = ConnectionRow(destination); row >= 0) ui->lstConnections->setCurrentRow(row);
    }
    if (pick.arrow >= 0 && pick.arrow < kArrowCount && ShownArrow() != pick.arrow) {
        // No connection of a listed map uses the arrow: it is shown, as a connection shows its arrow,
        // and given to no connection.
        ShowingConnection = true;
        SelectFromCode(ui->cboArrows, pick.arrow, &Form1::cboArrows_Click);
        ShowingConnection = false;
    }
    return true;
}

void Form1::RevertChanges(const QString& what, const std::vector<ChangeLine>& lines) {
    if (lines.empty() || !CommitFocusedField(/*fromOtherWindow=*/true)) return;
    // A connection put back (or taken from another file) must not give a map more than it may have,
    // which the Add button and Link Maps refuse too.
    StrategicData after = data_;
    for (const ChangeLine& line : lines) RevertChange(line, after);
    for (int map = 0; map < kMapCount; ++map) {
        const int count = ConnectionCount(after.Connections, map);
        if (count > kMaxConnections && count > ConnectionCount(data_.Connections, map)) {
            dialogs_.ShowMessage(ToUtf8(MapText(map)) + " would have " + std::to_string(count) +
                                 " connections, more than the " + std::to_string(kMaxConnections) +
                                 " one map can have; nothing was changed.");
            return;
        }
    }
    // An undo or redo shows the first line's map, connection or arrow; a connection put back is there.
    const ChangeLine& first = lines.front();
    const bool connection = first.difference.table == TableDifference::Table::Connection;
    const StepTarget target{first.target.map, connection && first.target.map >= 0 ? first.difference.to : -1,
                            first.target.arrow};
    RecordEdit(what, target, [&] { AssignTables(data_, TablesOf(after)); });
    ShowAfterStep(target);
}

void Form1::CommitMove(const Move& move) {
    const bool owned =
        move.kind == MoveKind::Arrow ? ShownArrow() == move.index : SelectedMap() == move.index;
    // The fields show another map or arrow.
    if (!owned || !CommitFocusedField(/*fromOtherWindow=*/true)) return;
    // Named, not a structured binding: the lambda captures them, which clang before 16 cannot compile.
    const auto fields = FieldsOf(move.kind);
    const auto fieldX = fields.first;
    const auto fieldY = fields.second;
    QLineEdit* editX = FieldFor(fieldX);
    QLineEdit* editY = FieldFor(fieldY);
    const QString what = move.kind == MoveKind::Arrow
                             ? QStringLiteral("Move Arrow ") + ToQString(ThreeDigits(move.index))
                             : (move.kind == MoveKind::Tile ? QStringLiteral("Move Tile of ")
                                                            : QStringLiteral("Move Hotspot of ")) +
                                   MapText(move.index);
    const StepTarget target =
        move.kind == MoveKind::Arrow ? StepTarget{-1, -1, move.index} : StepTarget{move.index, -1, -1};
    RecordEdit(what, target, [&] {
        editX->setText(QString::number(move.x));
        editY->setText(QString::number(move.y));
        Validate(editX, fieldX);
        Validate(editY, fieldY);
    });
}

void Form1::ShareMenuShortcuts(QWidget* window) {
    // Every entry of the two menus that has a key, those added to them later included.
    for (const QMenu* menu : {ui->mnuEdit, ui->mnuView}) {
        for (QAction* action : menu->actions()) {
            if (!action->shortcut().isEmpty()) window->addAction(action);
        }
    }
}

void Form1::PlaceWindow(QWidget* window, const char* key) {
    // Its place is kept when it is hidden, and a file dropped on it opens. A part of it that takes
    // drops of its own (the map's view) is watched too: a drag goes on to the window only when the
    // part it entered refuses it.
    window->installEventFilter(this);
    window->setAcceptDrops(true);
    for (QWidget* part : window->findChildren<QWidget*>()) {
        if (part->acceptDrops()) part->installEventFilter(this);
    }
    const QScreen* screen = this->screen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    // A window not shown yet has no frame: it will get one like this window's.
    const QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(),
                         frameGeometry().bottom() - geometry().bottom());
    const std::optional<QRect> stored =
        settingsFile_.empty() ? std::nullopt : StoredWindowPlace(settingsFile_, key);
    // The screen it was left on, which need not be this window's.
    const QRect storedScreen = stored ? ScreenHolding(*stored) : QRect();
    if (stored && (available.isEmpty() || !storedScreen.isEmpty())) {
        window->setGeometry(storedScreen.isEmpty() ? *stored : FitOnScreen(*stored, frame, storedScreen));
    } else if (!available.isEmpty()) {
        window->resize(FitOnScreen(QRect(QPoint(), window->size()), frame, available).size());
        const QSize framed = window->size().grownBy(frame);
        // Clear of the other windows shown, where the screen has room.
        std::vector<QRect> others;
        for (const QWidget* other : ViewWindows()) {
            if (other != window && other->isVisible()) others.push_back(other->frameGeometry());
        }
        const QPoint place = PlaceClear(frameGeometry(), framed, available, others);
        window->move(place);
    }
}

std::vector<QWidget*> Form1::ViewWindows() const {
    std::vector<QWidget*> windows;
    for (QWidget* window : {static_cast<QWidget*>(mapWindow_), static_cast<QWidget*>(problemsWindow_),
                            static_cast<QWidget*>(changesWindow_)}) {
        if (window != nullptr) windows.push_back(window);
    }
    return windows;
}

void Form1::KeepWindowPlaces() {
    std::vector<std::pair<const char*, QRect>> places;
    for (const QWidget* window : ViewWindows()) {
        if (window->isVisible()) places.emplace_back(WindowKey(window), window->geometry());
    }
    if (!places.empty()) StoreWindowPlaces(settingsFile_, places);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // Installed on the View menu's windows and the parts of them that take drops. The windows are told apart
    // by name, not through the pointers to them, which must not be used on a window that is already
    // being destroyed.
    if (event->type() == QEvent::Hide) {
        const char* key = WindowKey(watched);
        if (key != nullptr)
            StoreWindowPlaces(settingsFile_, {{key, static_cast<QWidget*>(watched)->geometry()}});
    }
    // A file dropped on one of them is opened as one dropped on this one, but a field that refuses
    // its text says so there, as for a click in them.
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            TakeDrag(static_cast<QDropEvent*>(event), event->type() == QEvent::DragEnter);
            if (event->isAccepted()) return true;
            break;
        case QEvent::Drop:
            OpenDropped(static_cast<QDropEvent*>(event), /*fromOtherWindow=*/true);
            if (event->isAccepted()) return true;
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::ShowViewWindow(QWidget* window, bool made) {
    if (made) {
        PlaceWindow(window, WindowKey(window));
        ShareMenuShortcuts(window);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void Form1::mnuViewStrategicMap_Click() {
    const bool made = mapWindow_ == nullptr;
    if (made) {
        mapWindow_ = new StrategicMapWindow(static_cast<CampaignHost&>(*this), dialogs_, settingsFile_, this);
        connect(this, &Form1::ModelChanged, mapWindow_, &StrategicMapWindow::Sync);
        connect(this, &Form1::SelectionChanged, mapWindow_, &StrategicMapWindow::Sync);
        connect(this, &Form1::MapListRefilled, mapWindow_->View(), &MapView::ForgetPicked);
    }
    ShowViewWindow(mapWindow_, made);
}

void Form1::mnuViewProblems_Click() {
    const bool made = problemsWindow_ == nullptr;
    if (made) {
        problemsWindow_ = new ProblemsWindow(static_cast<CampaignHost&>(*this), this);
        connect(this, &Form1::ModelChanged, problemsWindow_, &ProblemsWindow::Sync);
    }
    ShowViewWindow(problemsWindow_, made);
}

void Form1::mnuViewChanges_Click() {
    const bool made = changesWindow_ == nullptr;
    if (made) {
        changesWindow_ = new ChangesWindow(static_cast<CampaignHost&>(*this), this);
        // The tables change with the model; the saved ones when a save makes the history clean.
        connect(this, &Form1::ModelChanged, changesWindow_, &ChangesWindow::Sync);
        connect(&history_, &QUndoStack::cleanChanged, changesWindow_, &ChangesWindow::Sync);
    }
    ShowViewWindow(changesWindow_, made);
}

}  // namespace bw
