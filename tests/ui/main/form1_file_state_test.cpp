// SPDX-License-Identifier: GPL-3.0-or-later
// Which file is open and whether it is saved: the window's title and its modified marker, and
// File > Open Recent, kept in the program's settings file.

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGraphicsView>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QTest>
#include <QUrl>

#include "main_window_fixture.h"
#include "platform/file_io.h"
#include "platform/install_location.h"
#include "platform/qt/qt_text.h"
#include "platform/recent_files.h"
#include "ui/strategic_map/map_picture.h"
#include "ui/strategic_map/problems_window.h"
#include "ui/strategic_map/strategic_map_window.h"

namespace bw::test {
namespace {

class FileState : public MainWindowTest {
  protected:
    QMenu* Recent() const { return window_->findChild<QMenu*>("mnuFileRecent"); }
    // A second campaign, in a folder of its own, opened as the program's argument is.
    std::string OpenSecondCampaign() {
        const std::string exe = WriteSecondCampaign();
        window_->OpenFile(ChosenFile{exe, "CC4.EXE"});
        EXPECT_EQ(data_.OpenedPath, exe);
        return exe;
    }
    std::string WriteSecondCampaign() const {
        return JoinPath(WriteCampaignFixture(BuildDemoCampaign(), "-second"), "CC4.EXE");
    }
    std::vector<std::string> RecentTexts() const {
        std::vector<std::string> texts;
        for (const QAction* entry : Recent()->actions()) texts.push_back(entry->text().toStdString());
        return texts;
    }
    // The paths the entries open, as their tips hold them; each entry shows its number and its path,
    // whole or shortened in its middle ("/games/qq…qq/CC4.EXE").
    std::vector<std::string> RecentPaths() const {
        std::vector<std::string> paths;
        for (const QAction* entry : Recent()->actions()) {
            const QString path = entry->toolTip();
            EXPECT_EQ(entry->statusTip(), path);
            const QString number = QStringLiteral("&%1 ").arg(paths.size() + 1);
            EXPECT_TRUE(entry->text().startsWith(number)) << entry->text().toStdString();
            const QStringList shown = entry->text()
                                          .mid(number.size())
                                          .replace(QStringLiteral("&&"), QStringLiteral("&"))
                                          .split(u'\u2026');
            EXPECT_TRUE(shown.size() == 1 ? shown.front() == path
                                          : shown.size() == 2 && path.startsWith(shown.front()) &&
                                                path.endsWith(shown.back()) &&
                                                shown.front().size() + shown.back().size() < path.size())
                << entry->text().toStdString() << " for " << path.toStdString();
            paths.push_back(path.toStdString());
        }
        return paths;
    }
    // Opens File, then Open Recent, and clicks its entry at position.
    void ChooseRecent(int position) {
        QMenuBar* bar = window_->menuBar();
        auto* file = window_->findChild<QMenu*>("mnuFile");
        Click(bar, bar->actionGeometry(file->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
        QTest::mouseClick(file->windowHandle(), Qt::LeftButton, {},
                          file->actionGeometry(Recent()->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Recent()));
        QAction* entry = Recent()->actions().at(position);
        QTest::mouseClick(Recent()->windowHandle(), Qt::LeftButton, {},
                          Recent()->actionGeometry(entry).center());
    }
};

TEST_F(FileState, TheTitleNamesTheOpenedFileAndMarksUnsavedChanges) {
    EXPECT_EQ(window_->windowTitle(), "Brindlewick") << "nothing opened";
    OpenCampaign(BuildDemoCampaign(), /*viaMenu=*/true);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("CC4.EXE[*] \u2014 Brindlewick"));
    EXPECT_FALSE(window_->isWindowModified());

    TypeInto(Field("txtMapTop"), "9");
    PressTab(Field("txtMapTop"));
    EXPECT_TRUE(window_->isWindowModified());
    ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditUndo"));
    EXPECT_FALSE(window_->isWindowModified()) << "back as opened";
    ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditRedo"));
    EXPECT_TRUE(window_->isWindowModified());

    const std::string patch = JoinPath(folder_, "state.bwp");
    dialogs_.WillChoose(ChosenFile{patch, "state.bwp"});
    ASSERT_TRUE(ChooseMenu("mnuFile", "mnuFileSavePatch"));
    EXPECT_FALSE(window_->isWindowModified()) << "saved";

    installLocation_.value = folder_;
    dialogs_.WillChoose(ChosenFile{patch, "state.bwp"});
    ASSERT_TRUE(ChooseMenu("mnuFile", "mnuFileOpen"));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("state.bwp[*] \u2014 Brindlewick"));
}

// A drag of files as a file manager makes it: their addresses, and as text too.
void Carry(QMimeData& mime, const QList<QUrl>& files) {
    mime.setUrls(files);
    QStringList texts;
    for (const QUrl& file : files) texts << file.toString();
    mime.setText(texts.join('\n'));
}

// Whether a drag of these files that enters widget and moves over it is taken there, as the pointer
// shows it; the window system sends the enter and then the moves.
bool DragTaken(QWidget* widget, const QList<QUrl>& files) {
    QMimeData mime;
    Carry(mime, files);
    const QPoint at = widget->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(widget, &move);
    return enter.isAccepted() && move.isAccepted();
}

// A drag of the file that enters widget and is let go there, as the window system sends it.
void Drop(QWidget* widget, const std::string& file) {
    ASSERT_TRUE(DragTaken(widget, {QUrl::fromLocalFile(ToQString(file))}));
    QMimeData mime;
    Carry(mime, {QUrl::fromLocalFile(ToQString(file))});
    QDropEvent drop(QPointF(widget->rect().center()), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(widget, &drop);
    EXPECT_TRUE(drop.isAccepted());
    QCoreApplication::processEvents();
}

TEST_F(FileState, AGameFileDroppedOnTheWindowIsOpenedAsFileOpenOpensIt) {
    const std::string exe = JoinPath(WriteCampaignFixture(BuildDemoCampaign(), "-dropped"), "CC4.EXE");
    const QUrl exeUrl = QUrl::fromLocalFile(ToQString(exe));
    EXPECT_TRUE(DragTaken(window_.get(), {exeUrl}));
    EXPECT_TRUE(DragTaken(Field("txtMapLeft"), {exeUrl})) << "over a field, the window takes it";
    EXPECT_FALSE(DragTaken(window_.get(), {QUrl::fromLocalFile(ToQString(JoinPath(folder_, "notes.txt")))}));
    EXPECT_FALSE(DragTaken(window_.get(), {exeUrl, exeUrl})) << "one file at a time";
    EXPECT_FALSE(DragTaken(window_.get(), {QUrl("https://example.com/CC4.EXE")}));

    EXPECT_FALSE(DragTaken(window_.get(), {QUrl::fromLocalFile(ToQString(FreshFolder("-empty")))}))
        << "a folder without the game";

    Drop(Field("txtMapLeft"), exe);
    EXPECT_EQ(data_.OpenedPath, exe);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("CC4.EXE[*] \u2014 Brindlewick"));
    EXPECT_EQ(List("lstMaps")->count(), 12);
    EXPECT_TRUE(Field("txtMapLeft")->text().toStdString().find_first_not_of("0123456789") ==
                std::string::npos)
        << "the field took none of the drag's text";

    // With an edit unsaved, the drop asks first, as Open does.
    TypeInto(Field("txtMapTop"), "9");
    PressTab(Field("txtMapTop"));
    const std::string other = WriteSecondCampaign();
    dialogs_.WillAnswer(Answer::No);
    Drop(window_.get(), other);
    EXPECT_EQ(data_.OpenedPath, exe);
    EXPECT_TRUE(window_->isWindowModified());
    dialogs_.WillAnswer(Answer::Yes);
    Drop(window_.get(), other);
    EXPECT_EQ(data_.OpenedPath, other);

    // The game's folder stands for its executable.
    Drop(window_.get(), ParentFolder(exe));
    EXPECT_EQ(data_.OpenedPath, exe);
    EXPECT_EQ(data_.OpenedTitle, "CC4.EXE");
}

TEST_F(FileState, AGameFileDroppedOnTheStrategicMapOrProblemsWindowIsOpenedToo) {
    OpenCampaign(BuildDemoCampaign());
    ASSERT_TRUE(ChooseMenu("mnuView", "mnuViewStrategicMap"));
    ASSERT_TRUE(ChooseMenu("mnuView", "mnuViewProblems"));
    auto* map = window_->findChild<StrategicMapWindow*>();
    auto* problems = window_->findChild<ProblemsWindow*>();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(problems, nullptr);
    QWidget* overTheMap = map->findChild<QGraphicsView*>()->viewport();
    EXPECT_FALSE(DragTaken(overTheMap, {QUrl::fromLocalFile(ToQString(JoinPath(folder_, "notes.txt")))}));

    const std::string second = WriteSecondCampaign();
    Drop(overTheMap, second);
    EXPECT_EQ(data_.OpenedPath, second);
    Drop(problems, ExePath());
    EXPECT_EQ(data_.OpenedPath, ExePath());
}

TEST_F(FileState, APictureDroppedOnTheStrategicMapIsShownUnderItAndRefusedElsewhere) {
    OpenCampaign(BuildDemoCampaign());
    ASSERT_TRUE(ChooseMenu("mnuView", "mnuViewStrategicMap"));
    ASSERT_TRUE(ChooseMenu("mnuView", "mnuViewProblems"));
    auto* map = window_->findChild<StrategicMapWindow*>();
    QWidget* overTheMap = map->findChild<QGraphicsView*>()->viewport();
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const std::string picture = JoinPath(folder_, "screen.PNG");
    ASSERT_TRUE(image.save(ToQString(picture), "PNG"));
    const QUrl pictureUrl = QUrl::fromLocalFile(ToQString(picture));

    EXPECT_FALSE(DragTaken(window_.get(), {pictureUrl})) << "the main window opens no picture";
    EXPECT_FALSE(DragTaken(window_->findChild<ProblemsWindow*>(), {pictureUrl}));
    EXPECT_FALSE(DragTaken(overTheMap, {pictureUrl, pictureUrl})) << "one picture at a time";
    Drop(overTheMap, picture);
    EXPECT_TRUE(map->findChild<QAction*>("actShowPicture")->isChecked());
    EXPECT_EQ(StoredMapPicture(settingsFile_).path, picture);
    EXPECT_EQ(data_.OpenedPath, ExePath()) << "nothing else opened";
}

TEST_F(FileState, TheTestsSettingsFileIsInTheirOwnHomeInTheBuildTree) {
#ifdef _WIN32
    GTEST_SKIP()
        << "Linux only: under Wine the settings file is under the one APPDATA of the build's Wine prefix, "
           "so each test keeps its settings in its own fixture folder";
#endif
    const std::string settings = ProgramSettingsFile();
    EXPECT_EQ(settings.rfind(BW_BINARY_DIR "/test-homes/", 0), 0u) << settings;
}

TEST_F(FileState, OpenedFilesAreListedNewestFirstAndKeptForTheNextRun) {
    EXPECT_FALSE(Recent()->isEnabled()) << "nothing opened yet";
    OpenCampaign(BuildDemoCampaign(), /*viaMenu=*/true);
    const std::string first = ExePath();
    const std::string second = OpenSecondCampaign();
    EXPECT_TRUE(Recent()->isEnabled());
    EXPECT_EQ(RecentPaths(), (std::vector<std::string>{second, first}));
    EXPECT_EQ(ReadRecentFiles(settingsFile_), (std::vector<std::string>{second, first}));

    // The next run lists them and opens one without the dialog.
    window_ = std::make_unique<Form1>(data_, dialogs_, installLocation_, settingsFile_);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    EXPECT_EQ(RecentPaths(), (std::vector<std::string>{second, first}));
    ChooseRecent(1);
    EXPECT_EQ(data_.OpenedPath, first);
    EXPECT_EQ(data_.OpenedTitle, "CC4.EXE");
    EXPECT_EQ(List("lstMaps")->count(), 12);
    EXPECT_EQ(RecentPaths(), (std::vector<std::string>{first, second}));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("CC4.EXE[*] \u2014 Brindlewick"));
}

TEST_F(FileState, AFileThatIsGoneIsTakenOffTheListWithAMessage) {
    OpenCampaign(BuildDemoCampaign());
    const std::string gone = ExePath();
    const std::string kept = OpenSecondCampaign();
    ASSERT_TRUE(RemoveFile(gone).ok());
    const ExeTables tables = TablesOf(data_);

    ChooseRecent(1);
    EXPECT_EQ(dialogs_.Messages().back(),
              "Error: " + gone + " no longer exists. It has been removed from the recent files.");
    EXPECT_EQ(RecentPaths(), (std::vector<std::string>{kept}));
    EXPECT_EQ(ReadRecentFiles(settingsFile_), (std::vector<std::string>{kept}));
    EXPECT_EQ(TablesOf(data_), tables) << "what was open stays";
}

// A file whose game folder lists no map (its Maps folder is gone) selects nothing: the fields must
// not go on showing the numbers of the file opened before as if they were this one's, nor Add act
// on a map of it.
TEST_F(FileState, AFileThatListsNoMapShowsNoNumbersOfTheFileBefore) {
    OpenCampaign(BuildDemoCampaign());
    ASSERT_EQ(Field("txtMapLeft")->text(), "40");
    const std::string other = WriteCampaignFixture(BuildDemoCampaign(), "-no-maps");
    ASSERT_TRUE(RenameForTest(JoinPath(other, "Maps"), JoinPath(other, "Maps-moved-away")));
    window_->OpenFile(ChosenFile{JoinPath(other, "CC4.EXE"), "CC4.EXE"});
    ASSERT_EQ(data_.OpenedPath, JoinPath(other, "CC4.EXE"));
    EXPECT_EQ(List("lstMaps")->count(), 0);
    EXPECT_EQ(List("lstConnections")->count(), 0);
    for (const char* name : kNumericFields) EXPECT_EQ(Field(name)->text().toStdString(), "") << name;
    EXPECT_FALSE(Button("cmdDeleteConnection")->isEnabled()) << "no connection is shown to delete";
    // Add keeps its state, but with no map to add a connection from it says so with a beep, as Edit does.
    const int beeps = dialogs_.beeps;
    const auto connections = data_.Connections;
    Button("cmdAddConnection")->click();
    EXPECT_EQ(dialogs_.beeps, beeps + 1) << "a click on Add with no map listed must not pass in silence";
    EXPECT_EQ(data_.Connections, connections) << "nothing is added";
}

TEST_F(FileState, AnAmpersandInAPathIsShownNotTakenForAnAccessKey) {
    ASSERT_TRUE(WriteRecentFiles(settingsFile_, {"/games/Tom & Jerry/CC4.EXE"}).ok());
    window_ = std::make_unique<Form1>(data_, dialogs_, installLocation_, settingsFile_);
    EXPECT_EQ(RecentTexts(), (std::vector<std::string>{"&1 /games/Tom && Jerry/CC4.EXE"}));
}

// A path longer than the screen is wide is shortened in its middle, so that the submenu still opens
// beside the File menu and two files of one deep folder are told apart by their names at the end;
// the entry's tip holds the whole path.
TEST_F(FileState, ALongPathIsShortenedInItsMiddleAndKeptWholeInTheTip) {
    const std::string folder = "/games/" + std::string(200, 'q') + "/Tom & Jerry/";
    ASSERT_TRUE(WriteRecentFiles(settingsFile_, {folder + "CC4.EXE", folder + "stock.bwp"}).ok());
    window_ = std::make_unique<Form1>(data_, dialogs_, installLocation_, settingsFile_);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    const int screenWidth = window_->screen()->availableGeometry().width();
    const int fileMenuWidth = window_->findChild<QMenu*>("mnuFile")->sizeHint().width();
    EXPECT_LE(Recent()->sizeHint().width(), screenWidth - fileMenuWidth);
    EXPECT_EQ(RecentPaths(), (std::vector<std::string>{folder + "CC4.EXE", folder + "stock.bwp"}));
    const char* const endings[] = {"/Tom && Jerry/CC4.EXE", "/Tom && Jerry/stock.bwp"};
    for (int position = 0; position < 2; ++position) {
        const QString text = Recent()->actions().at(position)->text();
        EXPECT_TRUE(text.endsWith(QString::fromLatin1(endings[position]))) << text.toStdString();
    }
    EXPECT_TRUE(Recent()->toolTipsVisible());
}

}  // namespace
}  // namespace bw::test
