// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/link/dlg_link_maps.h"

#include <vector>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/qt/form_look.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/typing_limits.h"
#include "platform/text.h"
#include "ui/main/connections.h"
#include "ui/main/field_commit.h"
#include "ui/mapfile_editor/btd_editor.h"

namespace bw {

namespace {

// Runs the dialog that links two maps, around one cycle: choice_ is shown in the controls by
// ShowChoice, and Replan reads the controls back into choice_, plans the link and sets the text
// and the OK button. A change of maps starts over in Propose; a picked arrow or victory location
// changes its part of choice_ and then goes through the same two steps. Typing in a field only
// replans. The model is read and not written; the outcome is plan_, which the caller fetches after
// OK.
constexpr const char* kRectNames[] = {"Left", "Top", "Width", "Height"};
constexpr int kRectTypingLimit = 4;  // the screen is 800 x 600

// A map as the connection list names it, "030 (no map file)" past the map list; "?" while none is
// chosen, or for an exit to no map slot.
QString MapText(const StrategicData& data, int map) {
    // The range is checked first because a map not chosen is negative and an exit's destination
    // may be no map slot.
    return map >= 0 && map < kMapCount ? ToQString(ConnectionItemText(data.Roster, map))
                                       : QStringLiteral("?");
}

QString ArrowItemText(const ConnectionMatrix& connections, int arrow) {
    const int uses = ArrowUseCount(connections, arrow);
    const QString number = ToQString(ThreeDigits(arrow));
    if (uses == 0) return number + QStringLiteral("  unused");
    return number + QStringLiteral("  %1 connection%2").arg(uses).arg(uses == 1 ? "" : "s");
}

// The text of one entry in the victory location list, starting with the slot number. An unused
// slot shows no name, whatever its name field still holds.
QString SlotItemText(const StrategicData& data, const VictoryLocation& slot, int v) {
    QString text = QString::number(v) + QStringLiteral("  ");
    if (slot.TypeCode == 0) return text + QString::fromLatin1(kUnusedSlotText);
    // The name is 8-bit text that may end at a null before its field does, so it is cut there and
    // then decoded for display.
    text += ToQString(AnsiToUtf8(TrimAtNull(slot.Name)));
    // Exits are handled before the type table because their text also names where they lead.
    if (slot.TypeCode == kExitLocationType) {
        if (slot.Destination == kOffMap) return text + QStringLiteral(" (exit off the map)");
        return text + QStringLiteral(" (exit to ") + MapText(data, slot.Destination) + ')';
    }
    for (const VictoryLocationType& type : kVictoryLocationTypes) {
        if (type.TypeCode == slot.TypeCode) return text + QStringLiteral(" (") + type.Text + ')';
    }
    // A type code that the table does not list still gets its number and name.
    return text;
}

// Takes plain ASCII digits only: an empty field, a sign, a space or a digit of another script
// gives nothing. QString::toInt would let signs and surrounding spaces through.
std::optional<std::int32_t> Digits(const QLineEdit* field) {
    const std::string text = ToUtf8(field->text());
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    return DigitsToInt32(text);
}

}  // namespace

// Keeps references to model and dialogs, so both must outlive the dialog. The controls are all
// made before Propose runs at the end, since it fills and reads each of them.
dlgLinkMaps::dlgLinkMaps(const StrategicData& model, Dialogs& dialogs, int a, int b, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      data_(model),
      dialogs_(dialogs) {
    setObjectName(QStringLiteral("dlgLinkMaps"));
    setWindowTitle(QStringLiteral("Link Maps"));
    auto* layout = new QVBoxLayout(this);

    auto* maps = new QGridLayout;
    cboMapA_ = new QComboBox(this);
    cboMapA_->setObjectName(QStringLiteral("cboMapA"));
    cboMapB_ = new QComboBox(this);
    cboMapB_->setObjectName(QStringLiteral("cboMapB"));
    for (QComboBox* combo : {cboMapA_, cboMapB_}) {
        for (const std::string& text : data_.Roster.Texts()) combo->addItem(ToQString(text));
        // activated comes only from the user's own choice, so setting the index in code does not
        // start a new proposal.
        connect(combo, &QComboBox::activated, this, &dlgLinkMaps::cboMap_Click);
    }
    maps->addWidget(new QLabel(QStringLiteral("Link"), this), 0, 0);
    maps->addWidget(cboMapA_, 0, 1);
    maps->addWidget(new QLabel(QStringLiteral("with"), this), 0, 2);
    maps->addWidget(cboMapB_, 0, 3);
    maps->setColumnStretch(1, 1);
    maps->setColumnStretch(3, 1);
    layout->addLayout(maps);

    auto* arrows = new QGroupBox(QStringLiteral("Connections and their arrows"), this);
    auto* arrowGrid = new QGridLayout(arrows);
    arrowGrid->addWidget(new QLabel(QStringLiteral("Arrow"), arrows), 0, 1);
    for (int f = 0; f < 4; ++f)
        arrowGrid->addWidget(new QLabel(QString::fromLatin1(kRectNames[f]), arrows), 0, 2 + f);
    auto* exits = new QGroupBox(QStringLiteral("Exit victory locations"), this);
    auto* exitGrid = new QGridLayout(exits);
    exitGrid->addWidget(new QLabel(QStringLiteral("Victory location"), exits), 0, 1);
    exitGrid->addWidget(new QLabel(QStringLiteral("Name"), exits), 0, 2);
    exitGrid->addWidget(new QLabel(QStringLiteral("Tile X"), exits), 0, 3);
    exitGrid->addWidget(new QLabel(QStringLiteral("Tile Y"), exits), 0, 4);
    int row = 1;
    for (auto [d, suffix] : {std::pair{&forward_, ""}, std::pair{&back_, "Back"}}) {
        // Has to come first in the loop: the pointers added to the grids below are null until it
        // has run.
        BuildDirection(*d, suffix);
        arrowGrid->addWidget(d->title, row, 0);
        arrowGrid->addWidget(d->arrow, row, 1);
        for (int f = 0; f < 4; ++f) arrowGrid->addWidget(d->rect[static_cast<std::size_t>(f)], row, 2 + f);
        exitGrid->addWidget(d->exitTitle, row, 0);
        exitGrid->addWidget(d->slot, row, 1);
        exitGrid->addWidget(d->name, row, 2);
        exitGrid->addWidget(d->tileX, row, 3);
        exitGrid->addWidget(d->tileY, row, 4);
        ++row;
    }
    exitGrid->setColumnStretch(1, 1);
    layout->addWidget(arrows);
    layout->addWidget(exits);

    layout->addWidget(new QLabel(QStringLiteral("OK writes:"), this));
    txtWrites_ = new QPlainTextEdit(this);
    txtWrites_->setObjectName(QStringLiteral("txtWrites"));
    txtWrites_->setReadOnly(true);
    txtWrites_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtWrites_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtWrites_->setMinimumSize(620, 110);
    layout->addWidget(txtWrites_);

    auto* buttons = new QDialogButtonBox(this);
    OKButton_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    OKButton_->setObjectName(QStringLiteral("OKButton"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    OKButton_->setDefault(true);
    // accept only closes the dialog with a positive result; writing is left to the caller.
    connect(OKButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Tab goes as the dialog is laid out: both connections' arrows, then both exits, though each
    // direction's fields are made together.
    std::vector<QWidget*> tabOrder{cboMapA_, cboMapB_};
    for (const Direction* d : {&forward_, &back_}) {
        tabOrder.push_back(d->arrow);
        tabOrder.insert(tabOrder.end(), d->rect.begin(), d->rect.end());
    }
    for (const Direction* d : {&forward_, &back_})
        tabOrder.insert(tabOrder.end(), {d->slot, d->name, d->tileX, d->tileY});
    tabOrder.insert(tabOrder.end(), {txtWrites_, OKButton_, cancel});
    // Qt sets the tab order pair by pair, so the pairs must be linked from front to back to make
    // one chain.
    for (std::size_t i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // Done before Propose, because ShowChoice measures the titles in the font they have by then.
    UseFormFont(this);

    choice_.a = a;
    choice_.b = b;
    {
        const QSignalBlocker blockA(cboMapA_);
        const QSignalBlocker blockB(cboMapB_);
        // A map past the end of the list leaves the box blank but stays in choice_: with 30
        // entries, map 30 shows as -1 here while choice_ keeps 30 for the proposal.
        cboMapA_->setCurrentIndex(a < cboMapA_->count() ? a : -1);
        cboMapB_->setCurrentIndex(b < cboMapB_->count() ? b : -1);
    }
    Propose();
}

// Makes the controls of one direction and connects them. They start as children of the dialog, and
// the constructor's grids then move them into their group boxes; Qt's parent deletes them. The
// suffix keeps the object names of the two directions apart, as in cboArrow and cboArrowBack.
void dlgLinkMaps::BuildDirection(Direction& d, const char* suffix) {
    const QString s = QString::fromLatin1(suffix);
    const auto beep = [this] { dialogs_.Beep(); };
    d.title = new QLabel(this);
    d.arrow = new QComboBox(this);
    d.arrow->setObjectName(QStringLiteral("cboArrow") + s);
    for (int f = 0; f < 4; ++f) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("txtArrow") + QString::fromLatin1(kRectNames[f]) + s);
        field->setFixedWidth(56);
        LimitTyping(field, kRectTypingLimit, beep);
        // textEdited is sent for the user's typing and not for setText, so filling the field from
        // choice_ does not report a change.
        connect(field, &QLineEdit::textEdited, this, &dlgLinkMaps::Field_Change);
        d.rect[static_cast<std::size_t>(f)] = field;
    }
    d.exitTitle = new QLabel(this);
    d.slot = new QComboBox(this);
    d.slot->setObjectName(QStringLiteral("cboSlot") + s);
    d.name = new QLineEdit(this);
    d.name->setObjectName(QStringLiteral("txtName") + s);
    LimitTyping(d.name, kVictoryLocationNameTypingLimit, beep);
    d.tileX = new QLineEdit(this);
    d.tileX->setObjectName(QStringLiteral("txtTileX") + s);
    d.tileY = new QLineEdit(this);
    d.tileY->setObjectName(QStringLiteral("txtTileY") + s);
    for (QLineEdit* tile : {d.tileX, d.tileY}) {
        tile->setFixedWidth(40);
        LimitTyping(tile, kTileTypingLimit, beep);
    }
    for (QLineEdit* field : {d.name, d.tileX, d.tileY}) {
        connect(field, &QLineEdit::textEdited, this, &dlgLinkMaps::Field_Change);
    }
    // The direction is told by address, so d must be the member forward_ or back_ itself; a copy
    // of back_ would count as forward. The handlers capture this flag and not the reference.
    const bool back = &d == &back_;
    connect(d.arrow, &QComboBox::activated, this, [this, back] { cboArrow_Click(back); });
    connect(d.slot, &QComboBox::activated, this, [this, back] { cboSlot_Click(back); });
}

void dlgLinkMaps::cboMap_Click() {
    choice_.a = cboMapA_->currentIndex();
    choice_.b = cboMapB_->currentIndex();
    Propose();
}

// Starts over for the pair in choice_: only the two map numbers survive, while picked arrows,
// typed texts and the former refusal are dropped.
void dlgLinkMaps::Propose() {
    // A fresh cache, so that nothing loaded for the former proposal is used for this one.
    files_ = MapFileCache();
    const int a = choice_.a;
    const int b = choice_.b;
    choice_ = LinkChoice{};
    choice_.a = a;
    choice_.b = b;
    arrowPicked_ = {};
    proposalRefusal_.clear();
    // A box with nothing selected gives -1, which must not reach ProposeLink as a map number.
    if (a < 0 || b < 0) {
        proposalRefusal_ = QStringLiteral("Choose the two maps to link.");
    } else if (Result<LinkChoice> proposal = ProposeLink(data_, files_, a, b)) {
        choice_ = *proposal;
    } else {
        // choice_ stays at its defaults apart from the maps, and this reason blocks planning in
        // Replan until the next proposal.
        proposalRefusal_ = ToQString(proposal.error().reason);
    }
    ShowChoice();
    Replan();
}

void dlgLinkMaps::cboArrow_Click(bool back) {
    Replan();  // keeps what was typed elsewhere
    // The last argument tells whether the user picked the other direction's arrow. For a click on
    // the forward arrow, back is false: arrowPicked_[1] is passed here and arrowPicked_[0] is set
    // below.
    ChooseArrow(data_, choice_, back, (back ? back_ : forward_).arrow->currentIndex(), arrowPicked_[!back]);
    arrowPicked_[back] = true;
    // Must come before Replan, which reads the fields: they still hold the former arrow's
    // rectangle and would overwrite the new one in choice_.
    ShowChoice();
    Replan();
}

void dlgLinkMaps::cboSlot_Click(bool back) {
    // Saves what was typed in the other fields, since ShowChoice below rewrites them all from
    // choice_.
    Replan();
    // The exit lies in the map its direction starts from and leads to the other one.
    const int map = back ? choice_.b : choice_.a;
    const int other = back ? choice_.a : choice_.b;
    ExitChoice& exit = back ? choice_.exitBack : choice_.exit;
    if (Result<ListedMapFile> file = files_.Get(data_, map)) {
        // The list holds every slot in order, so its index is the slot number. If the file cannot
        // be had, the exit stays as it was.
        exit = ExitChoiceForSlot(data_, *file, other, (back ? back_ : forward_).slot->currentIndex());
    }
    ShowChoice();
    Replan();
}

void dlgLinkMaps::Field_Change() {
    // While ShowChoice is filling the fields, some still show old values, and reading them back
    // would spoil choice_.
    if (!showing_) Replan();
}

void dlgLinkMaps::ShowChoice() {
    showing_ = true;
    for (const bool back : {false, true}) {
        Direction& d = back ? back_ : forward_;
        const int from = back ? choice_.b : choice_.a;
        const int to = back ? choice_.a : choice_.b;
        const ArrowChoice& arrow = back ? choice_.arrowBack : choice_.arrow;
        const ExitChoice& exit = back ? choice_.exitBack : choice_.exit;
        d.title->setText(MapText(data_, from) + QStringLiteral(" \u2192 ") + MapText(data_, to));
        d.exitTitle->setText(QStringLiteral("In ") + MapText(data_, from));
        // The minimum follows the new text, so a longer map name is not cut off in its column.
        for (QLabel* title : {d.title, d.exitTitle}) title->setMinimumWidth(title->sizeHint().width());
        {
            const QSignalBlocker block(d.arrow);
            d.arrow->clear();
            // Added in number order, so that the index of an item is its arrow number;
            // cboArrow_Click relies on this. The list is rebuilt each time because clear() also
            // drops the selection.
            for (int a = 0; a < kArrowCount; ++a) d.arrow->addItem(ArrowItemText(data_.Connections, a));
            d.arrow->setCurrentIndex(arrow.arrow);
        }
        const std::int32_t values[] = {arrow.rect.Left, arrow.rect.Top, arrow.rect.Width, arrow.rect.Height};
        for (std::size_t f = 0; f < 4; ++f) {
            // Without an arrow the fields are blank and not 0. Replan accepts blanks in that case,
            // as it asks for numbers only when an arrow is chosen.
            d.rect[f]->setText(arrow.arrow >= 0 ? QString::number(values[f]) : QString());
        }
        {
            const QSignalBlocker block(d.slot);
            d.slot->clear();
            // Slots are listed only for two different chosen maps whose file can be had; otherwise
            // the list stays empty.
            if (from >= 0 && to >= 0 && from != to) {
                if (Result<ListedMapFile> file = files_.Get(data_, from)) {
                    for (int v = 0; v < kVictoryLocationCount; ++v) {
                        d.slot->addItem(
                            SlotItemText(data_, file->records.Locations[static_cast<std::size_t>(v)], v));
                    }
                }
            }
            // Guards against a slot that the list does not hold: slot 3 with an empty list selects
            // nothing.
            d.slot->setCurrentIndex(exit.slot < d.slot->count() ? exit.slot : -1);
        }
        d.name->setText(ToQString(exit.name));
        d.tileX->setText(exit.slot >= 0 ? QString::number(exit.tileX) : QString());
        d.tileY->setText(exit.slot >= 0 ? QString::number(exit.tileY) : QString());
    }
    showing_ = false;
}

void dlgLinkMaps::Replan() {
    // The old plan goes first, so that no refusal below can leave a plan that does not match the
    // controls.
    plan_.reset();
    refusal_.clear();
    // Keeps the first complaint only. Forward is read before back, and in each the rectangle
    // before the tile.
    std::optional<QString> typing;
    for (const bool back : {false, true}) {
        Direction& d = back ? back_ : forward_;
        ArrowChoice& arrow = back ? choice_.arrowBack : choice_.arrow;
        ExitChoice& exit = back ? choice_.exitBack : choice_.exit;
        // In the same order as kRectNames and rect, so one index serves the field, its value and
        // its name in the message.
        std::int32_t* values[] = {&arrow.rect.Left, &arrow.rect.Top, &arrow.rect.Width, &arrow.rect.Height};
        for (std::size_t f = 0; f < 4; ++f) {
            // A field that cannot be read leaves the last good number in choice_. If 12 is deleted
            // and another list is then used, ShowChoice brings the 12 back.
            if (std::optional<std::int32_t> v = Digits(d.rect[f])) {
                *values[f] = *v;
            } else if (arrow.arrow >= 0 && !typing) {
                typing = QStringLiteral("Type the arrow's %1 as a number.")
                             .arg(QString::fromLatin1(kRectNames[f]));
            }
        }
        exit.name = ToUtf8(d.name->text());
        for (auto [field, value] : {std::pair{d.tileX, &exit.tileX}, std::pair{d.tileY, &exit.tileY}}) {
            if (std::optional<std::int32_t> v = Digits(field)) {
                *value = *v;
            } else if (exit.slot >= 0 && !typing) {
                typing = QStringLiteral("Type the tile as a number.");
            }
        }
    }
    // The order sets which reason is shown: a pair that cannot be linked outweighs a typing error,
    // and PlanLink is asked only once every needed number could be read.
    if (!proposalRefusal_.isEmpty()) {
        refusal_ = proposalRefusal_;
    } else if (typing) {
        refusal_ = *typing;
    } else if (Result<LinkEdit> plan = PlanLink(data_, files_, choice_)) {
        plan_ = std::move(*plan);
    } else {
        refusal_ = ToQString(plan.error().reason);
    }
    QStringList lines;
    if (plan_) {
        for (const std::string& line : DescribeLinkEdit(data_, *plan_)) lines << ToQString(line);
        // A plan without lines means that the maps already hold this link.
        if (lines.isEmpty()) lines << QStringLiteral("Nothing: the two maps are linked like this already.");
    } else {
        lines << refusal_;
    }
    txtWrites_->setPlainText(lines.join('\n'));
    // A plan that changes nothing stays in plan_, but OK is off for it as it is for a refusal.
    OKButton_->setEnabled(plan_.has_value() && !plan_->Empty());
}

}  // namespace bw
