// The main window offscreen, driven through its handlers and widgets.

#include "common/AudioFixture.h"
#include "common/FakeUi.h"
#include "common/TestRegistry.h"
#include "shell/WindowLookup.h"

#include "platform/DriveTable.h"
#include "shell/CollapsiblePanel.h"
#include "shell/EditTagsPanel.h"
#include "shell/InfoHintPanel.h"
#include "shell/IntakeController.h"
#include "shell/MainWindow.h"
#include "shell/PhoneController.h"
#include "shell/PlaylistController.h"
#include "shell/PlaylistListWidget.h"
#include "shell/SidePanelBar.h"
#include "shell/TrackListController.h"
#include "shell/TrackListView.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Appends one row to the tracklist holder and also lists it in playlist 0, the "All music" list,
// so every track is both stored and shown. Album, time, size and bit rate are fixed, so lines
// differ only by artist, title and file.
void AddTrack(TrackStore &store, const QString &artist, const QString &title, const QString &fileName)
{
    // The UID argument reads TrackCount() before AppendTrack runs, so the first call gets UID "0",
    // the second "1", and so on; UIDs then match row numbers, which the last check of
    // longAddOnAWorker relies on.
    store.AppendTrack(store.TrackListHolder(), {{TrackColumn::Artist, artist},
                                                {TrackColumn::Title, title},
                                                {TrackColumn::Album, "LP"},
                                                {TrackColumn::Time, "3:5"},
                                                {TrackColumn::Size, "1000"},
                                                {TrackColumn::BitRate, "128"},
                                                {TrackColumn::FileName, fileName},
                                                {TrackColumn::UID, QString::number(store.TrackCount())}});
    // After the append, TrackCount() - 1 is the new row's index, so four calls leave playlist 0 as
    // "0", "1", "2", "3" in insertion order.
    store.PlaylistRows(0) << QString::number(store.TrackCount() - 1);
}

// Reads the shown text of a tracklist line, e.g. "1. Foo - Bar (03:05)": a 1-based position,
// artist, title and the stored time "3:5" padded to two digits each.
QString LineText(MainWindow &window, int line)
{
    return Named<TrackListView>(&window, "JvPlaylist")->model()->index(line, 0).data().toString();
}

} // namespace

// Each test gets a freshly built window with the same four tracks, so tests can change the
// tracklist freely without affecting one another.
class MainWindowTest : public QObject
{
    Q_OBJECT

    QTemporaryDir programFolder_;
    // Mapped to drive letter E in init, so the first track's path "E:\mobile\a.mp3" is on the
    // phone drive and the other three are not.
    QTemporaryDir card_;
    // Holds the answers and texts the window takes in queue order, and the questions and log lines
    // the tests count afterwards; it is replaced in each init.
    FakeUi ui_;
    // Rebuilt in init and destroyed in cleanup.
    std::unique_ptr<MainWindow> window_;

    // Panels are reached through the side panel bar's own lookup by object name, not through
    // Named.
    CollapsiblePanel *Panel(const char *objectName)
    {
        return Named<SidePanelBar>(window_.get(), "sbSidePanels")->panel(QLatin1String(objectName));
    }

private slots:
    // The drive must be mapped before start() so that phone().phoneDrive() reports E. The tracks
    // are added after start() and only appear once RefreshViews() runs.
    void init()
    {
        DriveTable::Instance().setDrive(u'E', card_.path());
        ui_ = FakeUi();
        window_ =
            std::make_unique<MainWindow>(ProgramPaths::ForFolders(programFolder_.path(), programFolder_.path()), &ui_);
        // An empty volume list keeps the phone controller from seeing any volume other than the
        // mapped drive.
        window_->phone().setVolumeSource([] { return QList<Volume>(); });
        window_->start();
        TrackStore &store = window_->store();
        // Only this track is on the phone, which is why deleting all four asks exactly one
        // question.
        AddTrack(store, "Foo", "Bar", "E:\\mobile\\a.mp3");
        AddTrack(store, "B", "Two", "/music/b.mp3");
        AddTrack(store, "C", "Three", "/music/c.mp3");
        AddTrack(store, "D", "Four", "/music/d.mp3");
        window_->RefreshViews();
        window_->show();
        // Key clicks and focus changes in later tests need a shown, exposed window.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    // Clearing the drive table keeps the E mapping from reaching other tests. The program folder
    // is not emptied, so files written by one test remain for the next.
    void cleanup()
    {
        window_.reset();
        DriveTable::Instance().clear();
    }

    void startsAsTheProgramDoes()
    {
        // A new window has a single playlist, "All music", sees drive E as the phone, and shows
        // the first track added.
        QCOMPARE(window_->windowTitle(), QStringLiteral("Brindle"));
        QCOMPARE(Named<PlaylistListWidget>(window_.get(), "ListBoxPlayLists")->count(), 1);
        QCOMPARE(Named<PlaylistListWidget>(window_.get(), "ListBoxPlayLists")->item(0)->text(),
                 QStringLiteral("All music"));
        QCOMPARE(window_->phone().phoneDrive(), QChar(u'E'));
        QCOMPARE(LineText(*window_, 0), QStringLiteral("1. Foo - Bar (03:05)"));
    }

    // Language files and tests address components by these names; each must name exactly one
    // widget, action, menu or timer of the window. Later features add their names here.
    void componentsAreFoundByName_data()
    {
        // Each row is named after the component, so a failure reports the name that was missing or
        // duplicated.
        QTest::addColumn<QString>("name");
        for (const char *name : {"JvPlaylist",
                                 "ListBoxPlayLists",
                                 "SpeedBar",
                                 "btnScan",
                                 "btnUpdateMobile",
                                 "cbReadDB",
                                 "cbReadFiles",
                                 "btnResetProg",
                                 "JvDriveCombo1",
                                 "TransFlashTimer",
                                 "jvGroupActions",
                                 "jvGroupPlaylists",
                                 "jvGroupEditTags",
                                 "jvGroupMediaPlayer",
                                 "jvGroupLog",
                                 "MemoLog",
                                 "ProgressBar1",
                                 "ProgressBar2",
                                 "ProgressAll",
                                 "btnCancel",
                                 "btnAddFile",
                                 "btnAddDIR",
                                 "Selectall1",
                                 "Inverseselection1",
                                 "Selectnone1",
                                 "ReadiTuneDB1",
                                 "DeletephoneDB1",
                                 "btnScanMobile",
                                 "Checkforbadfiles1",
                                 "mbNewPlst",
                                 "Renameplaylist1",
                                 "Deleteplaylist1",
                                 "Clearplaylists2",
                                 "MoveUp2",
                                 "MoveDown2",
                                 "Exit1",
                                 "JvSpeedItem1",
                                 "Updatemobile1",
                                 "sbUpdateMobile",
                                 "btnOptions",
                                 "Form2",
                                 "jvGroupStatistics",
                                 "btnRefreshStat",
                                 "lblPhoneDrive",
                                 "Sort1",
                                 "SortbyArtist1",
                                 "SortbyTitle1",
                                 "SortbyAlbum1",
                                 "SortbyBitrate1",
                                 "SortbySize1",
                                 "Sortbylength1",
                                 "Sortall1",
                                 "MediaDatabase1",
                                 "Addfiles1",
                                 "Adddirectory1",
                                 "Deletealldeadlinks1",
                                 "Clear1",
                                 "Sort2",
                                 "SortbyArtist3",
                                 "SortbyTitle2",
                                 "SortbyAlbum2",
                                 "SortbyBitrate2",
                                 "SortbySize2",
                                 "SortbyLength2",
                                 "jvGroupMediaDB",
                                 "MediaDBList",
                                 "btnSearch",
                                 "Copytotracklist1",
                                 "jvGroupDeleted",
                                 "DeletedList",
                                 "MenuItem1",
                                 "Delete1",
                                 "Clear4",
                                 "JvGroupConverter",
                                 "btnConvertSelected",
                                 "cbReplaceSourceFiles",
                                 "DestinationDirEdit",
                                 "cbCustomConvert",
                                 "GroupMP3",
                                 "GroupAAC",
                                 "Tools1",
                                 "ParseiTunesDB1",
                                 "Queue1",
                                 "Openqueue1",
                                 "Createqueuefromcurrentplaylist1",
                                 "Usedemocard1",
                                 "lblTracklistEmpty",
                                 "lblMediaDBEmpty"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // CollectNamed gathers every object under the window with the given name, and a count of
    // exactly one rules out both a missing and a duplicated name. The window's own name is checked
    // too, since it is not among the rows.
    void componentsAreFoundByName()
    {
        QFETCH(QString, name);
        QCOMPARE(window_->objectName(), QStringLiteral("Form1"));
        QList<QObject *> found;
        CollectNamed(window_.get(), name, found);
        QCOMPARE(found.size(), 1);
    }

    // The menu entry found by its name runs its command.
    void actionsFoundByNameRunTheirCommands()
    {
        TrackListView *list = Named<TrackListView>(window_.get(), "JvPlaylist");
        // "Select all" selects the lines by index, 0 through 3.
        Named<QAction>(window_.get(), "Selectall1")->trigger();
        QCOMPARE(list->selectedLines(), QList<int>({0, 1, 2, 3}));
        list->focusLine(1);
        Named<QAction>(window_.get(), "MoveUp2")->trigger();
        QCOMPARE(LineText(*window_, 0), QStringLiteral("1. B - Two (03:05)"));
    }

    // The side bar keeps at most one panel open. Closing the open one leaves every panel collapsed
    // and does not reopen the one it had replaced.
    void openingAPanelClosesTheOthers()
    {
        SidePanelBar *bar = Named<SidePanelBar>(window_.get(), "sbSidePanels");
        bar->open(Panel("jvGroupEditTags"));
        bar->open(Panel("jvGroupLog"));
        QVERIFY(Panel("jvGroupLog")->isExpanded());
        QVERIFY(!Panel("jvGroupEditTags")->isExpanded());
        bar->close(Panel("jvGroupLog"));
        QVERIFY(!Panel("jvGroupLog")->isExpanded());
        QVERIFY(!Panel("jvGroupEditTags")->isExpanded());
    }

    void keysMoveTheFocusedLine()
    {
        TrackListView *list = Named<TrackListView>(window_.get(), "JvPlaylist");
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
        TrackListView *list = Named<TrackListView>(window_.get(), "JvPlaylist");
        list->selectAll();
        list->setFocus();
        // Only one answer is queued because only the track on drive E asks a question. Even with
        // "No", all four tracks leave the tracklist and land in the deleted holder.
        ui_.answers.push_back(Ui::Answer::No);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(ui_.questions.size(), 1); // one file is on the phone
        QCOMPARE(window_->store().TrackCount(), 0);
        QCOMPARE(window_->store().DeletedHolder().rowCount(), 4);
        QCOMPARE(list->model()->rowCount(), 0);
    }

    // Each keystroke in a tag field writes to the store and redraws the line at once, while the
    // focused line stays where it was.
    void typingATagRedisplaysAndKeepsTheLine()
    {
        TrackListView *list = Named<TrackListView>(window_.get(), "JvPlaylist");
        list->focusLine(0);
        window_->trackList().showFocusedTrack();
        Named<SidePanelBar>(window_.get(), "sbSidePanels")->open(Panel("jvGroupEditTags"));
        QLineEdit *artist = Named<QLineEdit>(window_.get(), "edArtist");
        artist->setFocus();
        // Moves the cursor to the end without selecting, so the typed X is appended and "Foo"
        // becomes "Foox".
        artist->end(false);
        QTest::keyClick(artist, Qt::Key_X);
        QCOMPARE(LineText(*window_, 0), QStringLiteral("1. Foox - Bar (03:05)"));
        QCOMPARE(list->focusedLine(), 0);
        QCOMPARE(artist->text(), QStringLiteral("Foox"));

        // An unfinished time is not stored.
        QLineEdit *time = Named<QLineEdit>(window_.get(), "edTime");
        time->setFocus();
        time->selectAll();
        // "4:" is not a complete time, so the stored value stays "3:5". After "07" the field reads
        // "4:07", which is stored as typed and shown as (04:07).
        QTest::keyClicks(time, "4:");
        QCOMPARE(window_->store().GetTrackField(0, FieldTime), QStringLiteral("3:5"));
        QTest::keyClicks(time, "07");
        QCOMPARE(window_->store().GetTrackField(0, FieldTime), QStringLiteral("4:07"));
        QCOMPARE(LineText(*window_, 0), QStringLiteral("1. Foox - Bar (04:07)"));
    }

    // The tag panel tracks its track by identity, not by row. Removing row 0 shifts "Three" from
    // row 2 to row 1 and the panel keeps it; removing "Three" itself clears and disables the
    // panel.
    void editTagsPanelFollowsItsTrack()
    {
        TrackListView *list = Named<TrackListView>(window_.get(), "JvPlaylist");
        list->focusLine(2);
        window_->trackList().showFocusedTrack();
        QCOMPARE(Named<QLineEdit>(window_.get(), "edTitle")->text(), QStringLiteral("Three"));
        list->focusLine(0);
        list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
        // The removed track Foo is on the phone, so the first removal asks a question. The second
        // removes a track that is not on the phone and needs no answer.
        ui_.answers.push_back(Ui::Answer::No);
        window_->trackList().removeSelectedRows(); // "Three" is renumbered from row 2 to row 1
        QCOMPARE(Named<QLineEdit>(window_.get(), "edTitle")->text(), QStringLiteral("Three"));
        list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
        window_->trackList().removeSelectedRows();
        QCOMPARE(Named<QLineEdit>(window_.get(), "edTitle")->text(), QString());
        QVERIFY(!Named<QLineEdit>(window_.get(), "edTitle")->isEnabled());
    }

    // openFocusedTrack is called with no line focused and still expands the Edit Tags panel.
    void doubleClickWithoutFocusOpensEditTags()
    {
        window_->trackList().openFocusedTrack();
        QVERIFY(Panel("jvGroupEditTags")->isExpanded());
    }

    // While hints are off, a pointer move followed by an immediate show leaves the hint hidden.
    // Once they are on, the same steps show it, stop its show timer and start its hide timer.
    void hintStaysAwayWhenSwitchedOff()
    {
        InfoHintPanel *hint = Named<InfoHintPanel>(window_.get(), "pnlInfoHint");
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
        window_->playlists().newPlaylist();
        ui_.texts.push_back(QString("Mix"));
        window_->playlists().newPlaylist(); // two playlists with one name
        QCOMPARE(Named<PlaylistListWidget>(window_.get(), "ListBoxPlayLists")->count(), 3);
        TrackListView *list = Named<TrackListView>(window_.get(), "JvPlaylist");
        list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::Select);
        list->selectionModel()->select(list->model()->index(3, 0), QItemSelectionModel::Select);

        // The submenu's second item stands for the second "Mix", not the first one of that name.
        window_->playlists().copySelectedToPlaylist(2);
        window_->playlists().copySelectedToPlaylist(2); // the same selection again adds nothing
        QCOMPARE(window_->store().PlaylistRows(1), QStringList());
        QCOMPARE(window_->store().PlaylistRows(2), QStringList({"1", "3"}));

        // Showing playlist 2 displays only its two tracks, B and D, renumbered 1 and 2.
        Named<PlaylistListWidget>(window_.get(), "ListBoxPlayLists")->setCurrentRow(2);
        window_->playlists().showChosenPlaylist();
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(LineText(*window_, 1), QStringLiteral("2. D - Four (03:05)"));
    }

    void addingFilesWhileAPlaylistIsSelected()
    {
        // Creates "Mix" as playlist 1 and shows it, so the drop below goes into a selected
        // playlist that is not "All music".
        ui_.texts.push_back(QString("Mix"));
        window_->playlists().newPlaylist();
        Named<PlaylistListWidget>(window_.get(), "ListBoxPlayLists")->setCurrentRow(1);
        window_->playlists().showChosenPlaylist();
        // A dropped MP3 joins the selected playlist and the end of All Music; other files are
        // passed over.
        QTemporaryDir music;
        QString error;
        QVERIFY(AudioFixture::WriteWav(music.filePath("tone.wav"), 1.0));
        // The Cyrillic file name tests that tags taken from the name survive non-Latin text. The
        // error text is printed if the encoder fails.
        QVERIFY2(AudioFixture::MakeMp3(music.filePath("tone.wav"), music.filePath("Группа - Песня.mp3"), {"-b", "128"},
                                       &error),
                 qPrintable(error));
        // Only the MP3 is added and the WAV is passed over. The new row, index 4, joins playlist 1
        // and the end of playlist 0. Its tags come from the file name and its length is the one
        // second of audio, shown as (00:01).
        window_->intake().DropFiles({music.filePath("tone.wav"), music.filePath("Группа - Песня.mp3")});
        window_->intake().waitForFinished();
        QCOMPARE(window_->store().TrackCount(), 5);
        QCOMPARE(window_->store().PlaylistRows(1), QStringList{"4"});
        QCOMPARE(window_->store().PlaylistRows(0), QStringList({"0", "1", "2", "3", "4"}));
        QCOMPARE(LineText(*window_, 0), QStringLiteral("1. Группа - Песня (00:01)"));
        // The track list is re-enabled once the add has finished.
        QVERIFY(Named<TrackListView>(window_.get(), "JvPlaylist")->isEnabled());
    }

    // A long add reads its files on a worker: the window keeps handling events, other adds are
    // refused, Abort keeps the rows already in with All Music complete, and closing the window
    // in the middle ends the add cleanly.
    void longAddOnAWorker_data()
    {
        // The three rows end the same long add by letting it run out, by Abort, or by closing the
        // window.
        QTest::addColumn<QString>("ending");
        QTest::newRow("to its end") << "end";
        QTest::newRow("Abort") << "abort";
        QTest::newRow("window closed") << "close";
    }
    void longAddOnAWorker()
    {
        QFETCH(QString, ending);
        QTemporaryDir music;
        QString error;
        QVERIFY(AudioFixture::WriteWav(music.filePath("tone.wav"), 0.5));
        QVERIFY2(AudioFixture::MakeMp3(music.filePath("tone.wav"), music.filePath("a b.mp3"), {"-b", "128"}, &error),
                 qPrintable(error));
        // Dropped files are not checked for duplicates: one file many times makes a long add.
        const int count = 3000;
        // 3000 copies of one path. Duplicates are not filtered, so each copy becomes a row.
        const QStringList dropped(count, music.filePath("a b.mp3"));
        TrackStore &store = window_->store();
        const int before = store.TrackCount();
        IntakeController &intake = window_->intake();
        intake.DropFiles(dropped);
        QVERIFY(intake.running());
        // A second drop while the first is still running is refused with exactly one log line and
        // adds nothing.
        intake.DropFiles({music.filePath("a b.mp3")});
        QCOMPARE(ui_.log.count(QStringLiteral("Please wait until \"Add file(s)...\" has finished.")), 1);

        // Closing and finishing during the add must still write the settings file. The window is
        // reset here, so the checks below are skipped.
        if (ending == "close") {
            window_->close();
            window_->finish();
            window_.reset();
            QVERIFY(QFile::exists(programFolder_.filePath("brindle.ini")));
            return;
        }
        if (ending == "abort")
            emit Named<QPushButton>(window_.get(), "btnCancel")->clicked();
        // A resize while the worker runs makes the window handle events in the middle of the add.
        window_->resize(window_->size() + QSize(20, 10));
        QTRY_VERIFY_WITH_TIMEOUT(!intake.running(), 60000);
        QVERIFY(!window_->gate().held());
        int added = count;
        if (ending == "abort") {
            // Matches a line such as "Abort: the add stopped after 120 of 3000 files; 120 tracks
            // were ...", where "tracks? w" accepts both "track" and "tracks". Group 1 is the
            // number of files read and group 2 the number of tracks added.
            const QRegularExpression line(
                QStringLiteral("^Abort: the add stopped after (\\d+) of %1 files; (\\d+) tracks? w").arg(count));
            const QStringList lines = ui_.log.filter(line);
            QCOMPARE(lines.size(), 1);
            const QRegularExpressionMatch match = line.match(lines.first());
            added = match.captured(2).toInt();
            // Every file read before the abort must have become a track, and the abort must have
            // come before the end.
            QCOMPARE(match.captured(1).toInt(), added);
            QVERIFY(added < count);
        }
        QCOMPARE(store.TrackCount(), before + added);
        QCOMPARE(store.PlaylistRows(0).size(), before + added);
        // Rows stay contiguous and UIDs keep counting from those of init. With before = 4 and a
        // full run, the last UID is 4 + 3000 - 1 = "3003".
        QCOMPARE(store.TrackListHolder().column(TrackColumn::UID).last(), QString::number(before + added - 1));
    }

    // Closing and finishing writes brindle.ini and the library as eight files, MediaDB.db0 through
    // MediaDB.db7.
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
