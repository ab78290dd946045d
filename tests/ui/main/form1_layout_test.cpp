// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and the Add Connection dialog as they open: places, captions, object names, tab
// order, menus and starting states.

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "main_window_fixture.h"

namespace bw::test {
namespace {

struct Placed {
    const char* name;
    const char* parent;
    const char* caption;           // label text, button text, frame title; nullptr for lists and fields
    int left, top, width, height;  // twips
};

QRect Pixels(const Placed& p) { return QRect(p.left / 15, p.top / 15, p.width / 15, p.height / 15); }

QString CaptionOf(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    if (auto* frame = qobject_cast<QGroupBox*>(w)) return frame->title();
    return {};
}

// The labels that read from the left: the map list's heading and the Add Connection dialog's note.
// Names repeat between forms (each form has its Label2), so a label is known by its form and name.
bool LeftAligned(const QWidget* window, const std::string& name) {
    const std::string form = window->objectName().toStdString();
    return (form == "Form1" && name == "Label10") || (form == "dlgAddConnection" && name == "Label2");
}

void ExpectPlaced(QWidget* window, const std::vector<Placed>& controls) {
    for (const Placed& p : controls) {
        SCOPED_TRACE(p.name);
        auto* w = window->findChild<QWidget*>(p.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget()->objectName().toStdString(), p.parent);
        EXPECT_EQ(w->geometry(), Pixels(p));
        if (p.caption != nullptr) {
            EXPECT_EQ(CaptionOf(w).toStdString(), p.caption);
        }
        if (auto* label = qobject_cast<QLabel*>(w); label != nullptr && !LeftAligned(window, p.name)) {
            EXPECT_TRUE(label->alignment() & Qt::AlignRight) << "labels are right-aligned";
        }
    }
}

// The names of the focus chain from first, in order, keeping those listed in names.
std::vector<std::string> FocusChain(QWidget* first, const std::vector<std::string>& names) {
    std::vector<std::string> chain;
    QWidget* w = first;
    do {
        const std::string name = w->objectName().toStdString();
        if (std::find(names.begin(), names.end(), name) != names.end()) chain.push_back(name);
        w = w->nextInFocusChain();
    } while (w != first);
    return chain;
}

using MainWindowLayout = MainWindowTest;

TEST_F(MainWindowLayout, EveryControlSitsAtItsPlaceWithItsCaption) {
    EXPECT_EQ(window_->windowTitle(), "Brindlewick");
    EXPECT_EQ(window_->centralWidget()->size(), QSize(447, 319));
    ExpectPlaced(window_.get(), {
                                    {"Label10", "centralwidget", " Idx   Map", 120, 120, 1935, 255},
                                    {"lstMaps", "centralwidget", nullptr, 120, 360, 2055, 3765},
                                    {"cmdEditBTD", "centralwidget", "Edit", 840, 4200, 615, 255},
                                    {"Frame1", "centralwidget", "STRMAP Data", 2400, 360, 1815, 2775},
                                    {"Label1", "Frame1", "Left:", 120, 240, 735, 255},
                                    {"txtMapLeft", "Frame1", nullptr, 960, 240, 615, 285},
                                    {"Label2", "Frame1", "Top:", 120, 600, 735, 255},
                                    {"txtMapTop", "Frame1", nullptr, 960, 600, 615, 285},
                                    {"Label3", "Frame1", "Width:", 120, 960, 735, 255},
                                    {"txtMapWidth", "Frame1", nullptr, 960, 960, 615, 285},
                                    {"Label4", "Frame1", "Height:", 120, 1320, 735, 255},
                                    {"txtMapHeight", "Frame1", nullptr, 960, 1320, 615, 285},
                                    {"Label12", "Frame1", "Center X:", 120, 1920, 735, 255},
                                    {"txtMapCenterX", "Frame1", nullptr, 960, 1920, 615, 285},
                                    {"Label11", "Frame1", "Center Y:", 120, 2280, 735, 255},
                                    {"txtMapCenterY", "Frame1", nullptr, 960, 2280, 615, 285},
                                    {"Frame2", "centralwidget", "Map Connections", 4320, 360, 2175, 4215},
                                    {"lstConnections", "Frame2", nullptr, 120, 240, 1935, 1425},
                                    {"cmdAddConnection", "Frame2", "Add", 240, 1680, 735, 255},
                                    {"cmdDeleteConnection", "Frame2", "Delete", 1200, 1680, 735, 255},
                                    {"Label9", "Frame2", "STRARROW:", 240, 2280, 1095, 255},
                                    {"cboArrows", "Frame2", nullptr, 1440, 2280, 615, 315},
                                    {"Label5", "Frame2", "Left:", 600, 2640, 735, 255},
                                    {"txtArrowLeft", "Frame2", nullptr, 1440, 2640, 615, 285},
                                    {"Label6", "Frame2", "Top:", 600, 3000, 735, 255},
                                    {"txtArrowTop", "Frame2", nullptr, 1440, 3000, 615, 285},
                                    {"Label7", "Frame2", "Width:", 600, 3360, 735, 255},
                                    {"txtArrowWidth", "Frame2", nullptr, 1440, 3360, 615, 285},
                                    {"Label8", "Frame2", "Height:", 600, 3720, 735, 255},
                                    {"txtArrowHeight", "Frame2", nullptr, 1440, 3720, 615, 285},
                                });
}

TEST_F(MainWindowLayout, TheWindowKeepsItsSize) {
    const QSize before = window_->size();
    window_->resize(before + QSize(200, 150));
    QCoreApplication::processEvents();
    EXPECT_EQ(window_->size(), before);
    EXPECT_EQ(window_->minimumSize(), window_->maximumSize());
}

TEST_F(MainWindowLayout, StartsEmptyWithTheButtonsDisabledAndTheFocusInTheMapList) {
    EXPECT_EQ(List("lstMaps")->count(), 0);
    EXPECT_EQ(List("lstConnections")->count(), 0);
    EXPECT_EQ(Arrows()->count(), 0);
    for (const char* field : kNumericFields) {
        EXPECT_TRUE(Field(field)->text().isEmpty()) << field;
        EXPECT_TRUE(Field(field)->isEnabled()) << field;
    }
    for (const char* button : {"cmdEditBTD", "cmdAddConnection", "cmdDeleteConnection"}) {
        EXPECT_FALSE(Button(button)->isEnabled()) << button;
    }
    EXPECT_TRUE(List("lstMaps")->hasFocus());
    EXPECT_EQ(List("lstMaps")->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(List("lstConnections")->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(Arrows()->isEditable());
}

TEST_F(MainWindowLayout, TheFocusMovesInTheOrderOfTheTabIndices) {
    const std::vector<std::string> order = {
        "lstMaps",        "txtMapCenterX",    "txtMapCenterY",       "txtMapHeight",
        "txtMapWidth",    "txtMapTop",        "txtMapLeft",          "cboArrows",
        "txtArrowHeight", "txtArrowWidth",    "txtArrowTop",         "txtArrowLeft",
        "lstConnections", "cmdAddConnection", "cmdDeleteConnection", "cmdEditBTD"};
    EXPECT_EQ(FocusChain(List("lstMaps"), order), order);

    // With the buttons disabled the last stop before the map list again is the connection list.
    std::vector<std::string> visited;
    for (std::size_t i = 0; i < 13; ++i) {
        QWidget* focused = QApplication::focusWidget();
        visited.push_back(focused->objectName().toStdString());
        PressTab(focused);
    }
    EXPECT_EQ(visited, std::vector<std::string>(order.begin(), order.begin() + 13));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "lstMaps");
}

TEST_F(MainWindowLayout, TheMenusHoldTheirEntriesWithAccessKeysAndShortcuts) {
    struct Entry {
        const char* name;
        const char* text;
        const char* shortcut;
    };
    const struct {
        const char* name;
        const char* title;
        std::vector<Entry> entries;
    } menus[] = {
        {"mnuFile",
         "&File",
         {{"mnuFileOpen", "&Open...", ""},
          {"mnuFileRecent", "Open &Recent", ""},
          {"mnuFileSavePatch", "&Save Patch File...", "Ctrl+S"},
          {"mnuFileSave", "Save EXE &Changes", ""},
          {"mnuFileExit", "E&xit", ""}}},
        {"mnuEdit",
         "&Edit",
         {{"mnuEditUndo", "&Undo", "Ctrl+Z"},
          {"mnuEditRedo", "&Redo", "Ctrl+Y"},
          {"", "", ""},  // a separator
          {"mnuEditLinkMaps", "&Link Maps...", "Ctrl+L"},
          {"mnuEditUnlinkMaps", "U&nlink Maps...", ""}}},
        {"mnuView",
         "&View",
         {{"mnuViewStrategicMap", "&Strategic Map", "Ctrl+M"},
          {"mnuViewProblems", "&Problems", "Ctrl+P"},
          {"mnuViewChanges", "Unsaved &Changes", "Ctrl+R"}}},
        {"mnuHelp",
         "&Help",
         {{"mnuHelpBasic", "&Basic Instructions...", ""}, {"mnuHelpAbout", "&About...", ""}}},
    };
    const QList<QAction*> bar = window_->menuBar()->actions();
    ASSERT_EQ(bar.size(), 4);
    for (int m = 0; m < 4; ++m) {
        const auto& expected = menus[m];
        QMenu* menu = bar[m]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName().toStdString(), expected.name);
        EXPECT_EQ(menu->title().toStdString(), expected.title);
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(expected.entries.size()));
        for (std::size_t i = 0; i < expected.entries.size(); ++i) {
            QAction* action = actions[static_cast<qsizetype>(i)];
            // A submenu's entry is named by the submenu.
            const QObject* named = action->menu() != nullptr ? static_cast<QObject*>(action->menu()) : action;
            EXPECT_EQ(named->objectName().toStdString(), expected.entries[i].name);
            EXPECT_EQ(action->text().toStdString(), expected.entries[i].text);
            EXPECT_EQ(action->shortcut().toString().toStdString(), expected.entries[i].shortcut);
        }
    }
    EXPECT_EQ(window_->findChild<QAction*>("mnuEditRedo")->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
}

TEST_F(MainWindowLayout, TheAddConnectionDialogHasItsLayoutTextsAndTabOrderWithTheFocusOnOK) {
    OpenCampaign(BuildDemoCampaign());
    WhenModalOpens([](QDialog* dialog) {
        EXPECT_EQ(dialog->objectName(), "dlgAddConnection");
        EXPECT_EQ(dialog->windowTitle(), "Add Connection");
        EXPECT_EQ(dialog->size(), QSize(390, 105));
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        EXPECT_FALSE(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        ExpectPlaced(dialog,
                     {
                         {"Label2", "dlgAddConnection",
                          "NOTE: You must have a reciprocating link from the destination back to this map.  "
                          "You must also edit "
                          "the BTD files and set up a Victory Location on each map to represent the link.",
                          240, 120, 3975, 855},
                         {"OKButton", "dlgAddConnection", "OK", 4440, 360, 1215, 375},
                         {"CancelButton", "dlgAddConnection", "Cancel", 4440, 840, 1215, 375},
                         {"Label1", "dlgAddConnection", "Destination Map:", 240, 1080, 1455, 255},
                         {"cboLstMaps", "dlgAddConnection", nullptr, 1800, 1080, 2415, 315},
                     });
        auto* ok = dialog->findChild<QWidget*>("OKButton");
        EXPECT_EQ(QApplication::focusWidget(), ok);
        const std::vector<std::string> order = {"OKButton", "CancelButton", "cboLstMaps"};
        EXPECT_EQ(FocusChain(ok, order), order);
        auto* maps = dialog->findChild<QComboBox*>("cboLstMaps");
        EXPECT_FALSE(maps->isEditable());
        dialog->reject();
    });
    Click(Button("cmdAddConnection"));
    Reactivate();
}

}  // namespace
}  // namespace bw::test
