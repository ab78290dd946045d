// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/form1.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>

#include "commands/open_tables.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"
#include "platform/qt/dragged_file.h"
#include "platform/qt/field_commit_guard.h"
#include "platform/qt/form_look.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/undo_keys.h"
#include "platform/recent_files.h"
#include "ui/main/connections.h"
#include "ui/main/dlg_add_connection.h"
#include "ui/main/help_texts.h"
#include "ui/mapfile_editor/dlg_edit_btd.h"
#include "ui/strategic_map/changes_window.h"
#include "ui/strategic_map/menu_text.h"
#include "ui/strategic_map/problems_window.h"
#include "ui/strategic_map/strategic_map_window.h"
#include "ui_Form1.h"

namespace bw {

namespace {

void SetPosition(QListWidget* list, int position) { list->setCurrentRow(position); }
void SetPosition(QComboBox* combo, int position) { combo->setCurrentIndex(position); }

QString Number(std::int32_t value) { return QString::number(value); }

// A connection list item keeps its destination, the map list position it was copied from.
constexpr int kDestinationRole = Qt::UserRole;

// The ten numeric fields.
struct FieldBinding {
    QLineEdit* Ui::Form1::*edit;
    NumericField field;
};
constexpr FieldBinding kFieldBindings[] = {
    {&Ui::Form1::txtMapLeft, NumericField::MapLeft},
    {&Ui::Form1::txtMapTop, NumericField::MapTop},
    {&Ui::Form1::txtMapWidth, NumericField::MapWidth},
    {&Ui::Form1::txtMapHeight, NumericField::MapHeight},
    {&Ui::Form1::txtMapCenterX, NumericField::MapCenterX},
    {&Ui::Form1::txtMapCenterY, NumericField::MapCenterY},
    {&Ui::Form1::txtArrowLeft, NumericField::ArrowLeft},
    {&Ui::Form1::txtArrowTop, NumericField::ArrowTop},
    {&Ui::Form1::txtArrowWidth, NumericField::ArrowWidth},
    {&Ui::Form1::txtArrowHeight, NumericField::ArrowHeight},
};

// How step names write an arrow and a connection: "041", "003 → 005".
QString ArrowText(int arrow) { return ToQString(ThreeDigits(arrow)); }

// An Edit menu entry's text: its name and the step it would take back or make again.
QString StepText(const char* name, const QString& step) {
    return step.isEmpty() ? QString::fromLatin1(name) : QString::fromLatin1(name) + ' ' + MenuEntryText(step);
}

// The one local file a drag carries, when it carries one only and the program opens its kind; a
// game folder stands for the CC4.EXE in it.
std::optional<ChosenFile> DraggedFile(const QMimeData* mime) {
    const std::optional<DraggedPath> dragged = DraggedLocalPath(mime);
    if (!dragged) return std::nullopt;
    if (dragged->folder) {
        const std::string exe = FindNameIgnoringCase(dragged->file.path, kExeName);
        if (exe.empty()) return std::nullopt;
        return ChosenFile{JoinPath(dragged->file.path, exe), exe};
    }
    if (KindOfFile(dragged->file.title) == FileKind::Unknown) return std::nullopt;
    return dragged->file;
}

}  // namespace

Form1::Form1(StrategicData& model, Dialogs& dialogs, InstallLocation& installLocation,
             std::string settingsFile, QWidget* parent)
    : QMainWindow(parent),
      ui(std::make_unique<Ui::Form1>()),
      data_(model),
      dialogs_(dialogs),
      commands_(model, dialogs, installLocation),
      settingsFile_(std::move(settingsFile)),
      unsaved_(settingsFile_) {
    // The font first, so that the controls are made in it rather than laid out again when it changes.
    UseFormFont(this);
    ui->setupUi(this);
    // The status line under the fixed client area, made in the window's font, says what an undo or
    // redo changed.
    statusBar()->setSizeGripEnabled(false);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    UseNarrowDropDown(ui->cboArrows);
    FitLabelsToText(this);
    // A file is dropped on the whole window; the fields take typed digits only, never a drag's text.
    setAcceptDrops(true);
    for (QLineEdit* field : findChildren<QLineEdit*>()) field->setAcceptDrops(false);

    connect(ui->lstMaps, &QListWidget::currentRowChanged, this, &Form1::lstMaps_Click);
    connect(ui->lstMaps, &QListWidget::itemDoubleClicked, this, &Form1::lstMaps_DblClick);
    connect(ui->lstConnections, &QListWidget::currentRowChanged, this, &Form1::lstConnections_Click);
    connect(ui->cboArrows, &QComboBox::activated, this, &Form1::cboArrows_Click);
    connect(ui->cmdAddConnection, &QPushButton::clicked, this, &Form1::cmdAddConnection_Click);
    connect(ui->cmdDeleteConnection, &QPushButton::clicked, this, &Form1::cmdDeleteConnection_Click);
    connect(ui->cmdEditBTD, &QPushButton::clicked, this, &Form1::cmdEditBTD_Click);

    GuardField(ui->txtMapLeft, [this] { return txtMapLeft_Validate(); });
    GuardField(ui->txtMapTop, [this] { return txtMapTop_Validate(); });
    GuardField(ui->txtMapWidth, [this] { return txtMapWidth_Validate(); });
    GuardField(ui->txtMapHeight, [this] { return txtMapHeight_Validate(); });
    GuardField(ui->txtMapCenterX, [this] { return txtMapCenterX_Validate(); });
    GuardField(ui->txtMapCenterY, [this] { return txtMapCenterY_Validate(); });
    GuardField(ui->txtArrowLeft, [this] { return txtArrowLeft_Validate(); });
    GuardField(ui->txtArrowTop, [this] { return txtArrowTop_Validate(); });
    GuardField(ui->txtArrowWidth, [this] { return txtArrowWidth_Validate(); });
    GuardField(ui->txtArrowHeight, [this] { return txtArrowHeight_Validate(); });
    for (const FieldBinding& binding : kFieldBindings) {
        ShareUndoKeys((*ui).*binding.edit);
        ShowStartOfLongText((*ui).*binding.edit);
    }

    connect(ui->mnuFile, &QMenu::aboutToShow, this, &Form1::mnuFile_Click);
    connect(ui->mnuFileOpen, &QAction::triggered, this, &Form1::mnuFileOpen_Click);
    connect(ui->mnuFileSavePatch, &QAction::triggered, this, &Form1::mnuFileSavePatch_Click);
    connect(ui->mnuFileSave, &QAction::triggered, this, &Form1::mnuFileSave_Click);
    connect(ui->mnuFileExit, &QAction::triggered, this, &Form1::close);  // closeEvent commits first
    connect(ui->mnuHelpBasic, &QAction::triggered, this, &Form1::mnuHelpBasic_Click);
    connect(ui->mnuHelpAbout, &QAction::triggered, this, &Form1::mnuHelpAbout_Click);
    connect(ui->mnuViewStrategicMap, &QAction::triggered, this, &Form1::mnuViewStrategicMap_Click);
    connect(ui->mnuViewProblems, &QAction::triggered, this, &Form1::mnuViewProblems_Click);
    connect(ui->mnuViewChanges, &QAction::triggered, this, &Form1::mnuViewChanges_Click);
    SetUpLinkCommands();

    ui->mnuEditRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    ui->mnuEditUndo->setEnabled(false);
    ui->mnuEditRedo->setEnabled(false);
    connect(ui->mnuEditUndo, &QAction::triggered, this, &Form1::mnuEditUndo_Click);
    connect(ui->mnuEditRedo, &QAction::triggered, this, &Form1::mnuEditRedo_Click);
    // The unsaved-changes flag follows the history: after every step made, undone or redone, and
    // after a save, it says whether the tables differ from the file as last opened or saved. So
    // steps that together put every value back (a revert, an undo of it, an edit and its opposite)
    // leave nothing unsaved, wherever in the history they are.
    const auto followHistory = [this] {
        data_.Dirty = TablesOf(data_) != savedTables_;
        ShowFileState();
    };
    connect(&history_, &QUndoStack::indexChanged, this, followHistory);
    connect(&history_, &QUndoStack::cleanChanged, this, followHistory);
    // The copy of unsaved changes follows the file's state, a moment after it last changed, so that
    // a burst of steps (undo held down) writes it once.
    keepUnsaved_.setSingleShot(true);
    keepUnsaved_.setInterval(300);
    connect(&keepUnsaved_, &QTimer::timeout, this, &Form1::KeepUnsaved);
    FillRecentMenu(settingsFile_.empty() ? std::vector<std::string>{} : ReadRecentFiles(settingsFile_));
    connect(&history_, &QUndoStack::canUndoChanged, ui->mnuEditUndo, &QAction::setEnabled);
    connect(&history_, &QUndoStack::canRedoChanged, ui->mnuEditRedo, &QAction::setEnabled);
    connect(&history_, &QUndoStack::undoTextChanged, this,
            [this](const QString& step) { ui->mnuEditUndo->setText(StepText("&Undo", step)); });
    connect(&history_, &QUndoStack::redoTextChanged, this,
            [this](const QString& step) { ui->mnuEditRedo->setText(StepText("&Redo", step)); });

    // Ctrl+S reaches its action without the menu opening, so the availability is also kept right
    // between openings of the menu.
    mnuFile_Click();
    ui->lstMaps->setFocus();
}

Form1::~Form1() {
    if (keepUnsaved_.isActive()) KeepUnsaved();  // the last change, when the window goes without closing
    // The history empties itself on its way out, after the members declared behind it are gone: this
    // window must not hear of that.
    disconnect(&history_, nullptr, this, nullptr);
    // The View menu's windows ask this one for the model as long as they live. Their places were
    // kept when this window closed; their hiding on the way out is no news.
    const std::vector<QWidget*> windows = ViewWindows();
    for (QWidget* window : windows) {
        window->removeEventFilter(this);
        for (QWidget* part : window->findChildren<QWidget*>()) part->removeEventFilter(this);
    }
    for (QWidget* window : windows) delete window;
}

// ---- Selections

template <typename Control>
void Form1::SelectFromCode(Control* control, int position, void (Form1::*handler)()) {
    {
        // The changed-signal would run the handler a second time, or not at all when the position
        // stays; the handler is run here instead.
        const QSignalBlocker blocker(control);
        SetPosition(control, position);
    }
    (this->*handler)();
}

// For the window's other file, form1_views.cpp.
template void Form1::SelectFromCode(QListWidget*, int, void (Form1::*)());
template void Form1::SelectFromCode(QComboBox*, int, void (Form1::*)());

// ---- Opening and scanning

void Form1::OpenFile(const ChosenFile& chosen, bool fromOtherWindow) {
    if (!CommitFocusedField(fromOtherWindow)) return;
    if (const std::optional<ScanReport> report = commands_.OpenChosen(chosen)) ShowOpened(*report);
    mnuFile_Click();
}

void Form1::dragEnterEvent(QDragEnterEvent* event) { TakeDrag(event, true); }

void Form1::dragMoveEvent(QDragMoveEvent* event) { TakeDrag(event, false); }

void Form1::TakeDrag(QDropEvent* event, bool entering) {
    // What the drag carries is looked at once, when it enters: a move looks at no file again.
    if (entering) dragTaken_ = DraggedFile(event->mimeData()).has_value();
    if (dragTaken_) event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* event) { OpenDropped(event, /*fromOtherWindow=*/false); }

void Form1::OpenDropped(QDropEvent* event, bool fromOtherWindow) {
    const std::optional<ChosenFile> dropped = DraggedFile(event->mimeData());
    if (!dropped) return;
    event->acceptProposedAction();
    // Opened once the drop has ended, so that the program the file came from is not kept waiting
    // while a question or message of the open is up.
    QMetaObject::invokeMethod(
        this, [this, file = *dropped, fromOtherWindow] { OpenFile(file, fromOtherWindow); },
        Qt::QueuedConnection);
}

void Form1::mnuFileOpen_Click() {
    if (!CommitFocusedField()) return;
    if (const std::optional<ScanReport> report = commands_.Open()) ShowOpened(*report);
    mnuFile_Click();
}

void Form1::ShowOpened(const ScanReport& report) {
    savedTables_ = TablesOf(data_);  // first, as for a save
    fileTables_ = savedTables_;
    history_.clear();  // the tables were replaced: the steps no longer apply
    if (!settingsFile_.empty()) {
        const std::vector<std::string> files =
            WithRecentFile(ReadRecentFiles(settingsFile_), data_.OpenedPath);
        // The list is a convenience: a settings file that cannot be written costs only the list.
        (void)WriteRecentFiles(settingsFile_, files);
        FillRecentMenu(files);
    }
    ShowFileState();
    ShowMapList(report);
}

void Form1::OpenRecent(const std::string& path) {
    if (!CommitFocusedField()) return;
    if (!RegularFileExists(path)) {
        const std::vector<std::string> files = WithoutRecentFile(ReadRecentFiles(settingsFile_), path);
        (void)WriteRecentFiles(settingsFile_, files);
        FillRecentMenu(files);
        dialogs_.ShowMessage("Error: " + path +
                             " no longer exists. It has been removed from the recent files.");
        return;
    }
    OpenFile(ChosenFile{path, BaseName(path)});
}

void Form1::FillRecentMenu(const std::vector<std::string>& files) {
    ui->mnuFileRecent->clear();
    // A long path is shortened in its middle, so that the submenu opens beside the File menu and
    // the file's name at its end is seen; the entry's tip holds the whole path.
    const QScreen* screen = this->screen();
    const int widest = screen != nullptr ? screen->availableGeometry().width() / 2 : QWIDGETSIZE_MAX;
    const QFontMetrics metrics = ui->mnuFileRecent->fontMetrics();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const QString path = ToQString(files[i]);
        QAction* entry = ui->mnuFileRecent->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
            MenuEntryText(metrics.elidedText(path, Qt::ElideMiddle, widest))));
        entry->setToolTip(path);
        entry->setStatusTip(path);
        connect(entry, &QAction::triggered, this, [this, path = files[i]] { OpenRecent(path); });
    }
    ui->mnuFileRecent->setToolTipsVisible(true);
    ui->mnuFileRecent->setEnabled(!files.empty());
}

void Form1::ShowFileState() {
    if (data_.OpenedTitle.empty()) {
        setWindowTitle(QString::fromLatin1(kApplicationTitle));
    } else {
        setWindowTitle(ToQString(data_.OpenedTitle) + QStringLiteral("[*] \u2014 ") +
                       QString::fromLatin1(kApplicationTitle));
    }
    setWindowModified(data_.Dirty);
    keepUnsaved_.start();
}

void Form1::OpenMapFileEditor() {
    if (!CommitFocusedField()) return;
    const int map = SelectedMap();
    if (map < 0) {  // an empty map list: no map file to edit
        dialogs_.Beep();
        return;
    }
    {
        dlgEditBTD editor(data_, map, data_.Roster.Texts(), dialogs_, this);
        editor.exec();
    }
    // Whichever way the dialog closed, the map files may have changed: scan them again.
    RefreshMapList();
}

void Form1::cmdEditBTD_Click() { OpenMapFileEditor(); }

void Form1::lstMaps_DblClick() { OpenMapFileEditor(); }

void Form1::RefreshMapList() {
    const ScanReport report = bw::RefreshMapList(data_);
    ShowMapList(report, report != lastScan_);
}

void Form1::ShowMapList(const ScanReport& report, bool warn) {
    lastScan_ = report;  // first: the View menu's windows read it when they follow the new list
    {
        const QSignalBlocker maps(ui->lstMaps);
        const QSignalBlocker connections(ui->lstConnections);
        const QSignalBlocker arrows(ui->cboArrows);
        ui->lstMaps->clear();
        ui->lstConnections->clear();
        ui->cboArrows->clear();
        // In one insertion, measured for the list's width at once rather than row by row.
        QStringList arrowTexts;
        arrowTexts.reserve(kArrowCount);
        for (int arrow = 0; arrow < kArrowCount; ++arrow) arrowTexts.push_back(ToQString(ThreeDigits(arrow)));
        ui->cboArrows->addItems(arrowTexts);
        ui->cboArrows->setCurrentIndex(-1);  // no arrow is chosen until a connection is shown
        for (const std::string& text : data_.Roster.Texts()) ui->lstMaps->addItem(ToQString(text));
    }
    ui->cmdEditBTD->setEnabled(true);
    mnuEditLinkMaps_->setEnabled(true);
    mnuEditUnlinkMaps_->setEnabled(true);
    emit MapListRefilled();
    emit ModelChanged();
    if (data_.Roster.Count() > 0) {
        SelectFromCode(ui->lstMaps, 0, &Form1::lstMaps_Click);
    } else {
        // Nothing is selected: no field may go on showing a map or arrow of the file opened before.
        for (QLineEdit* field : {ui->txtMapLeft, ui->txtMapTop, ui->txtMapWidth, ui->txtMapHeight,
                                 ui->txtMapCenterX, ui->txtMapCenterY}) {
            field->clear();
        }
        ShowArrow(-1);
        ui->cmdDeleteConnection->setEnabled(false);
    }
    if (warn) commands_.ShowScanWarnings(report);
}

// ---- Selection handlers

int Form1::SelectedMap() const { return ui->lstMaps->currentRow(); }

int Form1::SelectedDestination() const {
    const QListWidgetItem* item = ui->lstConnections->currentItem();
    return item != nullptr ? item->data(kDestinationRole).toInt() : -1;
}

int Form1::ShownArrow() const { return ui->cboArrows->currentIndex(); }

QString Form1::MapText(int map) const {
    const QListWidgetItem* item = map >= 0 ? ui->lstMaps->item(map) : nullptr;
    return item != nullptr ? item->text() : ArrowText(map);
}

QString Form1::ConnectionText(int from, int to) const {
    return MapText(from) + QStringLiteral(" \u2192 ") + MapText(to);
}

int Form1::ConnectionRow(int destination) const {
    for (int row = 0; row < ui->lstConnections->count(); ++row) {
        if (ui->lstConnections->item(row)->data(kDestinationRole).toInt() == destination) return row;
    }
    return -1;
}

Form1::SelectionNotice::~SelectionNotice() {
    if (--form_.selecting_ == 0) emit form_.SelectionChanged();
}

void Form1::lstMaps_Click() {
    const SelectionNotice notice(*this);
    const int map = SelectedMap();
    if (map < 0) return;
    ShowMapFields(map);
    FillConnectionList(map);
    if (ui->lstConnections->count() > 0) {
        SelectFromCode(ui->lstConnections, 0, &Form1::lstConnections_Click);
        ui->cmdDeleteConnection->setEnabled(true);
    } else {
        dialogs_.ShowMessage(kNoConnectionMessage);
        ui->cmdDeleteConnection->setEnabled(false);
    }
    ui->cmdAddConnection->setEnabled(true);
}

void Form1::ShowMapFields(int map) {
    const StrMapEntry& tile = data_.StrMap[static_cast<std::size_t>(map)];
    const Hotspot& centre = data_.Hotspots[static_cast<std::size_t>(map)];
    ui->txtMapLeft->setText(Number(tile.Left));
    ui->txtMapTop->setText(Number(tile.Top));
    ui->txtMapWidth->setText(Number(tile.Width));
    ui->txtMapHeight->setText(Number(tile.Height));
    ui->txtMapCenterX->setText(Number(centre.X));
    ui->txtMapCenterY->setText(Number(centre.Y));
}

void Form1::FillConnectionList(int map) {
    const QSignalBlocker blocker(ui->lstConnections);
    ui->lstConnections->clear();
    for (const int destination : ConnectionDestinations(data_.Connections, map)) {
        auto* item = new QListWidgetItem(ToQString(ConnectionItemText(data_.Roster, destination)));
        item->setData(kDestinationRole, destination);
        ui->lstConnections->addItem(item);
    }
}

void Form1::lstConnections_Click() {
    const SelectionNotice notice(*this);
    const int from = SelectedMap();
    const int to = SelectedDestination();
    if (from < 0 || to < 0) return;
    ShowingConnection = true;
    const std::int32_t arrow = data_.Connections(from, to);
    // A cell outside the arrows (a damaged table) shows no arrow until the user picks one.
    SelectFromCode(ui->cboArrows, arrow >= 0 && arrow < kArrowCount ? arrow : -1, &Form1::cboArrows_Click);
    ShowingConnection = false;
}

void Form1::cboArrows_Click() {
    const SelectionNotice notice(*this);
    const int arrow = ui->cboArrows->currentIndex();
    ShowArrow(arrow);
    if (!ShowingConnection && arrow >= 0) {
        const int from = SelectedMap();
        const int to = SelectedDestination();
        if (from >= 0 && to >= 0) {  // else the map has no connection to give the arrow to
            RecordEdit(QStringLiteral("Set Arrow %1 of %2").arg(ArrowText(arrow), ConnectionText(from, to)),
                       StepTarget{from, to, arrow}, [&] {
                           if (data_.Connections(from, to) == arrow) return;  // the same arrow again: no edit
                           data_.Dirty = true;
                           data_.Connections(from, to) = arrow;
                       });
        }
    }
}

void Form1::ShowArrow(int arrow) {
    if (arrow < 0) {
        ui->txtArrowLeft->clear();
        ui->txtArrowTop->clear();
        ui->txtArrowWidth->clear();
        ui->txtArrowHeight->clear();
        return;
    }
    const StrArrowEntry& entry = data_.StrArrow[static_cast<std::size_t>(arrow)];
    ui->txtArrowLeft->setText(Number(entry.Left));
    ui->txtArrowTop->setText(Number(entry.Top));
    ui->txtArrowWidth->setText(Number(entry.Width));
    ui->txtArrowHeight->setText(Number(entry.Height));
}

// ---- Connections

void Form1::cmdAddConnection_Click() {
    if (!CommitFocusedField()) return;
    const int map = SelectedMap();
    if (map < 0) {  // an empty map list: no map to add a connection from
        dialogs_.Beep();
        return;
    }
    if (ConnectionCount(data_.Connections, map) >= kMaxConnections) {
        dialogs_.ShowMessage(kMaxConnectionsMessage);
        return;
    }
    dlgAddConnection dialog(data_.Roster, dialogs_, map, this);
    dialog.exec();
    if (const std::optional<int> destination = dialog.Destination()) {
        RecordEdit(QStringLiteral("Add Connection ") + ConnectionText(map, *destination),
                   StepTarget{map, *destination, -1}, [&] { AddConnection(data_, map, *destination); });
    }
    lstMaps_Click();
}

void Form1::cmdDeleteConnection_Click() {
    const int map = SelectedMap();
    const QListWidgetItem* connection = ui->lstConnections->currentItem();
    if (map < 0 || connection == nullptr || !CommitFocusedField()) return;
    const std::string question =
        DeleteConnectionQuestion(ToUtf8(ui->lstMaps->item(map)->text()), ToUtf8(connection->text()));
    if (dialogs_.AskYesNo(question) != Answer::Yes) return;
    const int destination = SelectedDestination();
    RecordEdit(QStringLiteral("Delete Connection ") + ConnectionText(map, destination),
               StepTarget{map, destination, -1}, [&] { DeleteConnection(data_, map, destination); });
    lstMaps_Click();
}

// ---- Field commits

bool Form1::Validate(QLineEdit* edit, NumericField field) {
    const int selected = IsArrowField(field) ? ui->cboArrows->currentIndex() : SelectedMap();
    const std::optional<int> entry = selected >= 0 ? std::optional<int>(selected) : std::nullopt;
    bool accepted = false;
    const bool arrow = IsArrowField(field);
    const QString what = QStringLiteral("Edit %1 of %2")
                             .arg(FieldName(field),
                                  arrow ? QStringLiteral("Arrow ") + ArrowText(selected) : MapText(selected));
    RecordEdit(what, arrow ? StepTarget{-1, -1, selected} : StepTarget{selected, -1, -1},
               [&] { accepted = CommitNumericField(data_, dialogs_, field, entry, ToUtf8(edit->text())); });
    if (accepted) {
        // The typed value is a step of the Edit menu's history now; Ctrl+Z takes it back there.
        ForgetTyping(edit);
        return true;
    }
    edit->selectAll();
    return false;
}

QLineEdit* Form1::FieldFor(NumericField field) const {
    for (const FieldBinding& binding : kFieldBindings) {
        if (binding.field == field) return (*ui).*binding.edit;
    }
    return nullptr;  // not reached: every field is bound
}

bool Form1::txtMapLeft_Validate() { return Validate(ui->txtMapLeft, NumericField::MapLeft); }
bool Form1::txtMapTop_Validate() { return Validate(ui->txtMapTop, NumericField::MapTop); }
bool Form1::txtMapWidth_Validate() { return Validate(ui->txtMapWidth, NumericField::MapWidth); }
bool Form1::txtMapHeight_Validate() { return Validate(ui->txtMapHeight, NumericField::MapHeight); }
bool Form1::txtMapCenterX_Validate() { return Validate(ui->txtMapCenterX, NumericField::MapCenterX); }
bool Form1::txtMapCenterY_Validate() { return Validate(ui->txtMapCenterY, NumericField::MapCenterY); }
bool Form1::txtArrowLeft_Validate() { return Validate(ui->txtArrowLeft, NumericField::ArrowLeft); }
bool Form1::txtArrowTop_Validate() { return Validate(ui->txtArrowTop, NumericField::ArrowTop); }
bool Form1::txtArrowWidth_Validate() { return Validate(ui->txtArrowWidth, NumericField::ArrowWidth); }
bool Form1::txtArrowHeight_Validate() { return Validate(ui->txtArrowHeight, NumericField::ArrowHeight); }

// ---- Menus and closing

void Form1::mnuFile_Click() {
    ui->mnuFileSave->setEnabled(commands_.SaveExeAvailable());
    ui->mnuFileSavePatch->setEnabled(commands_.SavePatchAvailable());
}

void Form1::mnuFileSavePatch_Click() {
    if (!CommitFocusedField()) return;
    const std::optional<std::string> written = commands_.SavePatchFile();
    if (written && SameFile(*written, data_.OpenedPath)) fileTables_ = TablesOf(data_);
    if (!data_.Dirty) MarkSaved();
    ShowFileState();
}

void Form1::mnuFileSave_Click() {
    if (!CommitFocusedField()) return;
    if (commands_.SaveExeChanges()) fileTables_ = TablesOf(data_);
    if (!data_.Dirty) MarkSaved();
    ShowFileState();
}

void Form1::MarkSaved() {
    savedTables_ = TablesOf(data_);  // first: the clean history's followers read it
    history_.setClean();
}

void Form1::mnuHelpBasic_Click() { dialogs_.ShowMessage(BasicInstructionsText()); }

void Form1::mnuHelpAbout_Click() { dialogs_.ShowMessage(AboutText()); }

void Form1::closeEvent(QCloseEvent* event) {
    if (CommitFocusedField() && commands_.MayClose()) {
        KeepWindowPlaces();
        keepUnsaved_.stop();
        unsaved_.Forget();  // closed as the user chose: nothing is left to offer back
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace bw
