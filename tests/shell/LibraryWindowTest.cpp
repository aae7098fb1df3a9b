// The media library, sorting and the deleted list in the main window offscreen: menus and
// pop-ups found by objectName, drops onto the track list, panels, and the run gate.

#include "common/AudioFixture.h"
#include "common/FakeUi.h"
#include "common/TestRegistry.h"
#include "shell/WindowLookup.h"

#include "platform/DriveTable.h"
#include "shell/CollapsiblePanel.h"
#include "shell/DeletedListController.h"
#include "shell/LibraryController.h"
#include "shell/MainWindow.h"
#include "shell/PhoneController.h"
#include "shell/SidePanelBar.h"
#include "shell/SortController.h"
#include "shell/TrackListController.h"
#include "shell/TrackListView.h"
#include "shell/TrackTableView.h"
#include "trackstore/TrackTableModel.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace TrackColumn;

void AddRow(TrackStore &store, TrackTable &table, const QString &artist, const QString &fileName)
{
    store.AppendTrack(table, {{Artist, artist},
                              {Title, "Song"},
                              {Time, "3:5"},
                              {Size, "1000"},
                              {BitRate, "128"},
                              {FileName, fileName},
                              {UID, QString::number(100 + table.rowCount())}});
}

QStringList Lines(QAbstractItemView *list)
{
    QStringList lines;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        lines << list->model()->index(i, 0).data().toString();
    return lines;
}

// Drops the selected lines of `from` onto the track list, as a drag from that list ends.
void DropOnTrackList(MainWindow &window, TrackTableView *from)
{
    TrackListView *trackList = Named<TrackListView>(&window, "JvPlaylist");
    std::unique_ptr<QMimeData> data(from->model()->mimeData(from->selectionModel()->selectedIndexes()));
    // The drop goes to the widget that took the drag when it entered.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(trackList->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(trackList->viewport(), &drop);
}

void Select(TrackTableView *list, const QList<int> &lines)
{
    list->clearSelection();
    for (int line : lines)
        list->selectionModel()->select(list->model()->index(line, 0), QItemSelectionModel::Select);
}

} // namespace

class LibraryWindowTest : public QObject
{
    Q_OBJECT

    QTemporaryDir programFolder_;
    QTemporaryDir music_;
    QTemporaryDir sounds_;
    FakeUi ui_;
    std::unique_ptr<MainWindow> window_;

    void Open()
    {
        ui_ = FakeUi();
        window_ =
            std::make_unique<MainWindow>(ProgramPaths::ForFolders(programFolder_.path(), programFolder_.path()), &ui_);
        window_->phone().setVolumeSource([] { return QList<Volume>(); });
        window_->start();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    QString Music(const QString &name) const { return music_.filePath(name); }

private slots:
    void initTestCase()
    {
        // One second of MPEG audio without tags, made once.
        QVERIFY(AudioFixture::WriteWav(sounds_.filePath("tone.wav"), 1));
        QVERIFY(AudioFixture::MakeMp3(sounds_.filePath("tone.wav"), sounds_.filePath("untagged.mp3"), {"-b", "128"}));
    }

    void init()
    {
        // Music files that the row builder reads as untagged: their names give the tags.
        for (const char *name : {"Abba - SOS.mp3", "Beatles - Help.mp3", "Cream - Crossroads.mp3"}) {
            QFile::remove(music_.filePath(name));
            QVERIFY(QFile::copy(sounds_.filePath("untagged.mp3"), music_.filePath(name)));
        }
        Open();
    }

    void cleanup()
    {
        window_.reset();
        QDir(programFolder_.path()).removeRecursively();
        QDir().mkpath(programFolder_.path());
        DriveTable::Instance().clear();
    }

    // The library of the last run is shown at start; the menu's commands redisplay it.
    void libraryCommandsThroughTheMenu()
    {
        TrackStore &store = window_->store();
        AddRow(store, store.MediaDB(), "Cream", Music("Cream - Crossroads.mp3"));
        AddRow(store, store.MediaDB(), "Gone", Music("gone.mp3"));
        AddRow(store, store.MediaDB(), "abba", Music("Abba - SOS.mp3"));
        window_->close();
        window_->finish();
        window_.reset();
        Open();
        TrackTableView *list = Named<TrackTableView>(window_.get(), "MediaDBList");
        QCOMPARE(Lines(list),
                 QStringList({"1. Cream - Song (03:05)", "2. Gone - Song (03:05)", "3. abba - Song (03:05)"}));

        Named<QAction>(window_.get(), "Deletealldeadlinks1")->trigger();
        window_->library().waitForFinished();
        QCOMPARE(Lines(list), QStringList({"1. Cream - Song (03:05)", "2. abba - Song (03:05)"}));
        Named<QAction>(window_.get(), "SortbyArtist3")->trigger();
        QCOMPARE(Lines(list), QStringList({"1. abba - Song (03:05)", "2. Cream - Song (03:05)"}));
        // The pop-up's items run the same commands.
        Named<QAction>(window_.get(), "SortbyLength4")->trigger();
        ui_.folders.push_back(music_.path());
        Named<QAction>(window_.get(), "Adddirectory3")->trigger();
        window_->library().waitForFinished();
        QCOMPARE(list->model()->rowCount(), 5);
        Named<QAction>(window_.get(), "Clear2")->trigger();
        QCOMPARE(list->model()->rowCount(), 0);
        QCOMPARE(window_->store().MediaDB().rowCount(), 0);
        QVERIFY(ui_.warnings.isEmpty());
    }

    // "Delete all dead links" looks for them on a worker: until it ends, adding to the library,
    // "Clear", sorting and "Copy to tracklist" are refused, and its finds are removed by row.
    void deadLinksSearchHoldsTheLibrary()
    {
        TrackStore &store = window_->store();
        AddRow(store, store.MediaDB(), "Cream", Music("Cream - Crossroads.mp3"));
        AddRow(store, store.MediaDB(), "Gone", Music("gone.mp3"));
        AddRow(store, store.MediaDB(), "Abba", Music("Abba - SOS.mp3"));
        window_->library().DisplayMediaLibrary();
        TrackTableView *list = Named<TrackTableView>(window_.get(), "MediaDBList");
        Select(list, {0});

        Named<QAction>(window_.get(), "Deletealldeadlinks1")->trigger();
        QVERIFY(window_->library().running());
        for (const char *command : {"Clear2", "SortbyArtist3", "Adddirectory3", "Copytotracklist1"})
            Named<QAction>(window_.get(), command)->trigger();
        QCOMPARE(ui_.log.count(QStringLiteral("Please wait until \"Delete all dead links\" has finished.")), 4);
        QCOMPARE(store.MediaDB().rowCount(), 3);
        QCOMPARE(store.TrackCount(), 0);

        QTRY_VERIFY(!window_->library().running());
        QVERIFY(!window_->gate().held());
        QCOMPARE(Lines(list), QStringList({"1. Cream - Song (03:05)", "2. Abba - Song (03:05)"}));
    }

    // "Copy to tracklist" from the pop-up and by dragging library lines onto the track list.
    void copyingLibraryLinesIntoThePlaylist()
    {
        TrackStore &store = window_->store();
        for (const char *name : {"Abba - SOS.mp3", "Beatles - Help.mp3", "notes.wav"})
            store.AppendTrack(store.MediaDB(), {{FileName, Music(name)}, {Time, "1:0"}});
        store.PlaylistNames() << "Mix";
        store.SetSelectedPlaylist(1);
        window_->library().DisplayMediaLibrary();
        window_->RefreshViews();
        TrackTableView *list = Named<TrackTableView>(window_.get(), "MediaDBList");
        QMenu *popup = Named<QMenu>(window_.get(), "pmMediaDB");
        QCOMPARE(popup->actions().first(), Named<QAction>(window_.get(), "Copytotracklist1"));

        Select(list, {0, 2});
        Named<QAction>(window_.get(), "Copytotracklist1")->trigger();
        QCOMPARE(store.TrackListHolder().column(FileName), QStringList{Music("Abba - SOS.mp3")});
        QCOMPARE(store.PlaylistRows(1), QStringList{"0"});
        QCOMPARE(list->selectedLines(), QList<int>({0, 2})); // the library keeps its selection

        Select(list, {0, 1});
        DropOnTrackList(*window_, list);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(store.TrackListHolder().column(FileName),
                 QStringList({Music("Abba - SOS.mp3"), Music("Beatles - Help.mp3")}));
        QCOMPARE(store.PlaylistRows(1), QStringList({"0", "1"}));
        QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1"}));
        QCOMPARE(store.MediaDB().rowCount(), 3);
        QVERIFY(Named<TrackListView>(window_.get(), "JvPlaylist")->isEnabled());
    }

    // Tracks removed with "No" come back from the "Deleted" panel, by the pop-up or a drag.
    void deletedTracksComeBack()
    {
        TrackStore &store = window_->store();
        for (const char *artist : {"A", "B", "C", "D"}) {
            AddRow(store, store.TrackListHolder(), artist, Music(QString(artist) + ".mp3"));
            store.PlaylistRows(0) << QString::number(store.TrackCount() - 1);
        }
        window_->RefreshViews();
        TrackListView *tracks = Named<TrackListView>(window_.get(), "JvPlaylist");
        tracks->selectAll();
        window_->trackList().removeSelectedRows(); // no file on the phone: kept without asking
        QCOMPARE(store.TrackCount(), 0);

        // The panel is reachable; it closes the others as it opens, but stays open when they do.
        SidePanelBar *bar = Named<SidePanelBar>(window_.get(), "sbSidePanels");
        bar->setPanelOpen("jvGroupPlaylists", true);
        bar->setPanelOpen("jvGroupDeleted", true);
        QVERIFY(!bar->isPanelOpen("jvGroupPlaylists"));
        bar->setPanelOpen("jvGroupPlaylists", true);
        QVERIFY(bar->isPanelOpen("jvGroupDeleted"));
        TrackTableView *deleted = Named<TrackTableView>(window_.get(), "DeletedList");
        QCOMPARE(Lines(deleted), QStringList({"1. D - Song (03:05)", "2. C - Song (03:05)", "3. B - Song (03:05)",
                                              "4. A - Song (03:05)"}));
        QCOMPARE(Named<QMenu>(window_.get(), "pmDeleted")->actions().size(), 3);

        Select(deleted, {3});
        Named<QAction>(window_.get(), "MenuItem1")->trigger();
        Select(deleted, {0, 2});
        DropOnTrackList(*window_, deleted);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(store.TrackListHolder().column(Artist), QStringList({"A", "D", "B"}));
        QCOMPARE(store.TrackListHolder().column(PlayCounts), QStringList({"0", "0", "0"}));
        QCOMPARE(Lines(deleted), QStringList{"1. C - Song (03:05)"});

        Select(deleted, {0});
        Named<QAction>(window_.get(), "Delete1")->trigger();
        QCOMPARE(deleted->model()->rowCount(), 0);
    }

    // The tracklist's sort items sort the selected playlist or, checked, all of them.
    void sortingThePlaylists()
    {
        TrackStore &store = window_->store();
        for (const char *artist : {"C", "A", "B"}) {
            AddRow(store, store.TrackListHolder(), artist, Music(QString(artist) + ".mp3"));
            store.PlaylistRows(0) << QString::number(store.TrackCount() - 1);
        }
        store.PlaylistNames() << "Mix";
        store.PlaylistRows(1) = QStringList{"0", "2"};
        store.SetSelectedPlaylist(1);
        window_->RefreshViews();

        QAction *all = Named<QAction>(window_.get(), "Sortall1");
        QVERIFY(all->isCheckable());
        QVERIFY(!all->isChecked());
        Named<QAction>(window_.get(), "SortbyArtist1")->trigger();
        QCOMPARE(store.PlaylistRows(1), QStringList({"2", "0"}));
        QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1", "2"}));
        QCOMPARE(Named<TrackListView>(window_.get(), "JvPlaylist")->model()->index(0, 0).data().toString(),
                 QString("1. B - Song (03:05)"));

        all->trigger();
        QVERIFY(all->isChecked());
        Named<QAction>(window_.get(), "SortbyTitle3")->trigger(); // the pop-up's item; titles tie
        QCOMPARE(store.PlaylistRows(0), QStringList({"1", "2", "0"}));
        window_->sorting().toggleSortAllPlaylists();
        QVERIFY(!all->isChecked());
    }

    // Sorting waits for a running command; copying and restoring only append, so they may run
    // beside an update run but not beside a scan.
    void theRunGate()
    {
        TrackStore &store = window_->store();
        AddRow(store, store.TrackListHolder(), "B", Music("b.mp3"));
        AddRow(store, store.TrackListHolder(), "A", Music("a.mp3"));
        store.PlaylistRows(0) = QStringList{"0", "1"};
        AddRow(store, store.DeletedHolder(), "Old", Music("old.mp3"));
        store.AppendTrack(store.MediaDB(), {{FileName, Music("Abba - SOS.mp3")}, {Time, "1:0"}});
        window_->library().DisplayMediaLibrary();
        window_->RefreshViews();
        Select(Named<TrackTableView>(window_.get(), "MediaDBList"), {0});
        Select(Named<TrackTableView>(window_.get(), "DeletedList"), {0});

        {
            const RunGate::Ticket scan = window_->gate().enter(RunGate::Kind::Exclusive, "Scan mobile...");
            Named<QAction>(window_.get(), "SortbyArtist1")->trigger();
            Named<QAction>(window_.get(), "Copytotracklist1")->trigger();
            Named<QAction>(window_.get(), "MenuItem1")->trigger();
            QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1"}));
            QCOMPARE(store.TrackCount(), 2);
            QCOMPARE(ui_.log.size(), 3);
            QVERIFY(ui_.log.first().contains("Scan mobile..."));
            // The library's own commands do not touch the tracklist and still run.
            Named<QAction>(window_.get(), "SortbySize2")->trigger();
        }
        {
            const RunGate::Ticket update = window_->gate().enter(RunGate::Kind::Background, "Update mobile...");
            Select(Named<TrackTableView>(window_.get(), "MediaDBList"), {0});
            Named<QAction>(window_.get(), "SortbyArtist1")->trigger();
            QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1"}));
            Named<QAction>(window_.get(), "Copytotracklist1")->trigger();
            Select(Named<TrackTableView>(window_.get(), "DeletedList"), {0}); // the refresh showed it anew
            Named<QAction>(window_.get(), "MenuItem1")->trigger();
            QCOMPARE(store.TrackListHolder().column(Artist), QStringList({"B", "A", "Abba", "Old"}));
            // Beside the update the track list stays locked.
            QVERIFY(!Named<TrackListView>(window_.get(), "JvPlaylist")->isEnabled());
        }
    }

    // The "Media DB" panel shows the library when it opens with an empty list only.
    void openingTheLibraryPanel()
    {
        TrackStore &store = window_->store();
        SidePanelBar *bar = Named<SidePanelBar>(window_.get(), "sbSidePanels");
        TrackTableView *list = Named<TrackTableView>(window_.get(), "MediaDBList");
        AddRow(store, store.MediaDB(), "A", Music("a.mp3"));
        bar->setPanelOpen("jvGroupMediaDB", true);
        QCOMPARE(list->model()->rowCount(), 1);
        bar->setPanelOpen("jvGroupMediaDB", false);
        AddRow(store, store.MediaDB(), "B", Music("b.mp3"));
        bar->setPanelOpen("jvGroupMediaDB", true);
        QCOMPARE(list->model()->rowCount(), 1);
    }

    // A row that cannot be shown empties the list with a message; the deleted list, shown at
    // every refresh, says so once.
    void aRowThatCannotBeShown()
    {
        TrackStore &store = window_->store();
        store.AppendTrack(store.MediaDB(), {{Artist, "A"}, {Time, "soon"}});
        window_->library().DisplayMediaLibrary();
        QCOMPARE(Named<TrackTableView>(window_.get(), "MediaDBList")->model()->rowCount(), 0);
        QCOMPARE(ui_.warnings.size(), 1);
        QVERIFY(ui_.warnings.first().contains("\"soon\""));

        store.AppendTrack(store.DeletedHolder(), {{Artist, "B"}, {Time, "later"}});
        window_->RefreshViews();
        window_->RefreshViews();
        QCOMPARE(ui_.warnings.size(), 2);
        QVERIFY(ui_.warnings.last().contains("\"later\""));
        QCOMPARE(Named<TrackTableView>(window_.get(), "DeletedList")->model()->rowCount(), 0);
    }
};

BRINDLE_TEST(LibraryWindowTest)
#include "LibraryWindowTest.moc"
