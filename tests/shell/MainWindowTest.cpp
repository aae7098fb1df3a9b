// The main window offscreen, driven through its handlers and widgets.

#include "common/AudioFixture.h"
#include "common/FakeUi.h"
#include "common/TestRegistry.h"

#include "platform/DriveTable.h"
#include "shell/CollapsiblePanel.h"
#include "shell/EditTagsPanel.h"
#include "shell/InfoHintPanel.h"
#include "shell/PlaylistListWidget.h"
#include "shell/SidePanelBar.h"
#include "shell/TrackListView.h"
#include "shell/MainWindow.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

void AddTrack(TrackStore &store, const QString &artist, const QString &title, const QString &fileName)
{
    store.AppendTrack(store.TrackListHolder(), {{TrackColumn::Artist, artist},
                                                {TrackColumn::Title, title},
                                                {TrackColumn::Album, "LP"},
                                                {TrackColumn::Time, "3:5"},
                                                {TrackColumn::Size, "1000"},
                                                {TrackColumn::BitRate, "128"},
                                                {TrackColumn::FileName, fileName},
                                                {TrackColumn::UID, QString::number(store.TrackCount())}});
    store.PlaylistRows(0) << QString::number(store.TrackCount() - 1);
}

QString LineText(MainWindow &window, int line)
{
    return window.trackList()->model()->index(line, 0).data().toString();
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

    QTemporaryDir programFolder_;
    QTemporaryDir card_;
    FakeUi ui_;
    std::unique_ptr<MainWindow> window_;

private slots:
    void init()
    {
        DriveTable::Instance().setDrive(u'E', card_.path());
        ui_ = FakeUi();
        window_ = std::make_unique<MainWindow>(ProgramPaths::ForFolders(programFolder_.path(), programFolder_.path()),
                                               &ui_);
        window_->setVolumeSource([] { return QList<Volume>(); });
        window_->start();
        TrackStore &store = window_->store();
        AddTrack(store, "Foo", "Bar", "E:\\mobile\\a.mp3");
        AddTrack(store, "B", "Two", "/music/b.mp3");
        AddTrack(store, "C", "Three", "/music/c.mp3");
        AddTrack(store, "D", "Four", "/music/d.mp3");
        window_->RefreshViews();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup()
    {
        window_.reset();
        DriveTable::Instance().clear();
    }

    void startsAsTheProgramDoes()
    {
        QCOMPARE(window_->windowTitle(), QStringLiteral("Brindle"));
        QCOMPARE(window_->playlistList()->count(), 1);
        QCOMPARE(window_->playlistList()->item(0)->text(), QStringLiteral("All music"));
        QCOMPARE(window_->phoneDrive(), QChar(u'E'));
        QCOMPARE(LineText(*window_, 0), QStringLiteral("1. Foo - Bar (03:05)"));
    }

    void openingAPanelClosesTheOthers()
    {
        SidePanelBar *bar = window_->sideBar();
        bar->open(window_->panel("Edit tags"));
        bar->open(window_->panel("Log"));
        QVERIFY(window_->panel("Log")->isExpanded());
        QVERIFY(!window_->panel("Edit tags")->isExpanded());
        bar->close(window_->panel("Log"));
        QVERIFY(!window_->panel("Log")->isExpanded());
        QVERIFY(!window_->panel("Edit tags")->isExpanded());
    }

    void keysMoveTheFocusedLine()
    {
        TrackListView *list = window_->trackList();
        list->focusLine(2);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(LineText(*window_, 1), QStringLiteral("2. C - Three (03:05)"));
        QCOMPARE(list->focusedLine(), 1);
        QCOMPARE(list->selectedLines(), QList<int>{1});
        // With another modifier held the line stays.
        QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(LineText(*window_, 1), QStringLiteral("2. C - Three (03:05)"));
        QCOMPARE(LineText(*window_, 2), QStringLiteral("3. B - Two (03:05)"));
        list->focusLine(1);
        QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(LineText(*window_, 2), QStringLiteral("3. C - Three (03:05)"));
    }

    void deleteKeyRemovesAfterAsking()
    {
        TrackListView *list = window_->trackList();
        list->selectAll();
        list->setFocus();
        ui_.answers.push_back(Ui::Answer::No);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(ui_.questions.size(), 1); // one file is on the phone
        QCOMPARE(window_->store().TrackCount(), 0);
        QCOMPARE(window_->store().DeletedHolder().rowCount(), 4);
        QCOMPARE(list->model()->rowCount(), 0);
    }

    void typingATagRedisplaysAndKeepsTheLine()
    {
        TrackListView *list = window_->trackList();
        list->focusLine(0);
        window_->JvPlaylistClick();
        window_->sideBar()->open(window_->panel("Edit tags"));
        QLineEdit *artist = window_->editTags()->box("Artist");
        artist->setFocus();
        artist->end(false);
        QTest::keyClick(artist, Qt::Key_X);
        QCOMPARE(LineText(*window_, 0), QStringLiteral("1. Foox - Bar (03:05)"));
        QCOMPARE(list->focusedLine(), 0);
        QCOMPARE(artist->text(), QStringLiteral("Foox"));

        // An unfinished time is not stored.
        QLineEdit *time = window_->editTags()->box("Time");
        time->setFocus();
        time->selectAll();
        QTest::keyClicks(time, "4:");
        QCOMPARE(window_->store().GetTrackField(0, FieldTime), QStringLiteral("3:5"));
        QTest::keyClicks(time, "07");
        QCOMPARE(window_->store().GetTrackField(0, FieldTime), QStringLiteral("4:07"));
        QCOMPARE(LineText(*window_, 0), QStringLiteral("1. Foox - Bar (04:07)"));
    }

    void editTagsPanelFollowsItsTrack()
    {
        TrackListView *list = window_->trackList();
        list->focusLine(2);
        window_->JvPlaylistClick();
        QCOMPARE(window_->editTags()->box("Title")->text(), QStringLiteral("Three"));
        list->focusLine(0);
        list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
        ui_.answers.push_back(Ui::Answer::No);
        window_->btnRemoveClick(); // "Three" is renumbered from row 2 to row 1
        QCOMPARE(window_->editTags()->box("Title")->text(), QStringLiteral("Three"));
        list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
        window_->btnRemoveClick();
        QCOMPARE(window_->editTags()->box("Title")->text(), QString());
        QVERIFY(!window_->editTags()->isEnabled());
    }

    void doubleClickWithoutFocusOpensEditTags()
    {
        window_->JvPlaylistDblClick();
        QVERIFY(window_->panel("Edit tags")->isExpanded());
    }

    void hintStaysAwayWhenSwitchedOff()
    {
        InfoHintPanel *hint = window_->infoHint();
        hint->setEnabledHints(false);
        hint->pointerMoved(QPoint(5, 5));
        hint->showNow();
        QVERIFY(!hint->isVisible());
        hint->setEnabledHints(true);
        hint->pointerMoved(QPoint(5, 5));
        hint->showNow();
        QVERIFY(hint->isVisible());
        QVERIFY(!hint->showTimer().isActive());
        QVERIFY(hint->hideTimer().isActive());
    }

    void copyToPlaylistThroughTheSubmenu()
    {
        ui_.texts.push_back(QString("Mix"));
        window_->mbNewPlstClick();
        ui_.texts.push_back(QString("Mix"));
        window_->mbNewPlstClick(); // two playlists with one name
        QCOMPARE(window_->playlistList()->count(), 3);
        TrackListView *list = window_->trackList();
        list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::Select);
        list->selectionModel()->select(list->model()->index(3, 0), QItemSelectionModel::Select);

        // The submenu's second item stands for the second "Mix", not the first one of that name.
        window_->CopyToPlayListPopup1Click(2);
        window_->CopyToPlayListPopup1Click(2); // the same selection again adds nothing
        QCOMPARE(window_->store().PlaylistRows(1), QStringList());
        QCOMPARE(window_->store().PlaylistRows(2), QStringList({"1", "3"}));

        window_->playlistList()->setCurrentRow(2);
        window_->ListBoxPlayListsClick();
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(LineText(*window_, 1), QStringLiteral("2. D - Four (03:05)"));
    }

    void addingFilesWhileAPlaylistIsSelected()
    {
        ui_.texts.push_back(QString("Mix"));
        window_->mbNewPlstClick();
        window_->playlistList()->setCurrentRow(1);
        window_->ListBoxPlayListsClick();
        // A dropped MP3 joins the selected playlist and the end of All Music; other files are
        // passed over.
        QTemporaryDir music;
        QString error;
        QVERIFY(AudioFixture::WriteWav(music.filePath("tone.wav"), 1.0));
        QVERIFY2(AudioFixture::MakeMp3(music.filePath("tone.wav"), music.filePath("Группа - Песня.mp3"), {"-b", "128"},
                                       &error),
                 qPrintable(error));
        window_->DropFiles({music.filePath("tone.wav"), music.filePath("Группа - Песня.mp3")});
        QCOMPARE(window_->store().TrackCount(), 5);
        QCOMPARE(window_->store().PlaylistRows(1), QStringList{"4"});
        QCOMPARE(window_->store().PlaylistRows(0), QStringList({"0", "1", "2", "3", "4"}));
        QCOMPARE(LineText(*window_, 0), QStringLiteral("1. Группа - Песня (00:01)"));
        QVERIFY(window_->trackList()->isEnabled());
    }

    void exitWritesSettingsAndLibrary()
    {
        window_->close();
        window_->finish();
        QVERIFY(QFile::exists(programFolder_.filePath("brindle.ini")));
        for (int i = 0; i < 8; ++i)
            QVERIFY(QFile::exists(programFolder_.filePath(QStringLiteral("MediaDB.db%1").arg(i))));
    }
};

BRINDLE_TEST(MainWindowTest)
#include "MainWindowTest.moc"
