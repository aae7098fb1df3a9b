// The media library's and the deleted list's own commands, and the model that shows their rows.

#include "common/FakeUi.h"
#include "common/TestRegistry.h"

#include "platform/DriveTable.h"
#include "trackstore/DeletedTracks.h"
#include "trackstore/MediaLibrary.h"
#include "trackstore/TrackListEditing.h"
#include "trackstore/TrackStore.h"
#include "trackstore/TrackTableModel.h"
#include "trackstore/TrackTemplates.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace TrackColumn;

// Appends a track with fixed album, size and bit rate. Its UID is 100 plus the row count before
// the append, so the first row gets 100 and the third 102. The default time "3:5" is
// minutes:seconds with a one-digit seconds field.
void AddRow(TrackStore &store, TrackTable &table, const QString &artist, const QString &title, const QString &fileName,
            const QString &time = "3:5")
{
    store.AppendTrack(table, {{Artist, artist},
                              {Title, title},
                              {Album, "LP"},
                              {Time, time},
                              {Size, "1000"},
                              {BitRate, "128"},
                              {FileName, fileName},
                              {UID, QString::number(100 + table.rowCount())}});
}

// Creates the parent folders, then an empty file; opening write-only also truncates a file that
// already exists. Returns whether the open worked.
bool Touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

class LibraryListsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir pc_;

private slots:
    // DriveTable is a shared instance, so a drive left mapped to a deleted temporary folder would
    // otherwise carry into the next test.
    void cleanup() { DriveTable::Instance().clear(); }

    void deadLinksGoAndTheRestKeepOrder()
    {
        QTemporaryDir card;
        // Maps drive E to the temporary card, so "E:\c.mp3" resolves to the file touched below.
        DriveTable::Instance().setDrive(u'E', card.path());
        QVERIFY(Touch(pc_.filePath("a.mp3")));
        QVERIFY(Touch(card.filePath("c.mp3")));
        QVERIFY(QDir().mkpath(pc_.filePath("folder.mp3")));
        TrackStore store;
        TrackTable &library = store.MediaDB();
        AddRow(store, library, "A", "a", pc_.filePath("a.mp3"));
        AddRow(store, library, "B", "b", pc_.filePath("gone.mp3"));
        AddRow(store, library, "C", "c", "E:\\c.mp3");
        AddRow(store, library, "D", "d", pc_.filePath("folder.mp3")); // a folder counts as there
        AddRow(store, library, "E", "e", "Q:\\no drive.mp3");         // no drive Q
        AddRow(store, library, "F", "f", "");
        // Three rows go: B (missing file), E (unknown drive) and F (empty name).
        QCOMPARE(DeleteDeadLinks(library), 3);
        QCOMPARE(library.column(Artist), QStringList({"A", "C", "D"}));
        // The survivors keep their UIDs 100, 102 and 103, so removal takes rows out without
        // renumbering.
        QCOMPARE(library.column(UID), QStringList({"100", "102", "103"}));

        ClearMediaLibrary(library);
        QCOMPARE(library.rowCount(), 0);
        QCOMPARE(DeleteDeadLinks(library), 0);
    }

    // The dead-link search works on a copy; rows the library gained or lost meanwhile, or rows
    // moved by a sort, do not shift what is removed.
    void deadLinksAreRemovedByIdentity()
    {
        TrackStore store;
        TrackTable &library = store.MediaDB();
        AddRow(store, library, "A", "a", pc_.filePath("gone a.mp3"));
        AddRow(store, library, "B", "b", pc_.filePath("gone b.mp3"));
        AddRow(store, library, "C", "c", pc_.filePath("gone c.mp3"));
        const TrackTable copy = library;
        library.removeRow(0);
        // After removing A the rows are B, C; moving row 1 to 0 makes them C, B.
        library.moveRow(1, 0);
        // D is added at row count 2 and so gets UID 102, the same as C. Because D is not removed,
        // the removal does not go by UID.
        AddRow(store, library, "D", "d", pc_.filePath("gone d.mp3"));
        const std::vector<TrackTable::RowId> dead = FindDeadLinks(copy);
        QCOMPARE(dead.size(), size_t(3));
        // A was already gone, so only B and C are removed. D's file is missing too, but D was not
        // in the copy's result.
        QCOMPARE(RemoveRowsById(library, dead), 2);
        QCOMPARE(library.column(Artist), QStringList{"D"});
    }

    // Removing with the answer No and restoring: the tracks come back at the end of the
    // tracklist and of All Music, in the deleted list's order, with their UID and play count 0.
    void restoreBringsBackRemovedTracks()
    {
        QTemporaryDir card;
        DriveTable::Instance().setDrive(u'E', card.path());
        TrackStore store;
        store.PlaylistNames() = {"All music", "Mix"};
        for (const char *title : {"A", "B", "C", "D"}) {
            AddRow(store, store.TrackListHolder(), "X", title, "E:\\mobile\\" + QString(title) + ".mp3");
            // Each new row's index goes into playlist 0, so All Music lists the four rows in
            // order.
            store.PlaylistRows(0) << QString::number(store.TrackCount() - 1);
        }
        // Gives D (row 3) play count 12, to show that restoring resets it.
        store.TrackListHolder().setValue(PlayCounts, 3, "12");
        FakeUi ui;
        ui.answers.push_back(Ui::Answer::No);
        // Removes B and D; the one question is answered No from FakeUi's queue.
        TrackListEditing::RemoveSelected(store, {1, 3}, u'E', ui);
        QCOMPARE(ui.questions.size(), 1);
        // The deleted list holds D before B, the reverse of the selected rows' order.
        QCOMPARE(store.DeletedHolder().column(Title), QStringList({"D", "B"}));

        // Mix is selected while restoring, to show that restored tracks go only to All Music.
        store.PlaylistRows(1) = {"0"};
        store.SetSelectedPlaylist(1);
        QCOMPARE(RestoreDeleted(store, {0, 1}), 2);
        const TrackTable &tracks = store.TrackListHolder();
        // Restored tracks are appended in the deleted list's order, so D comes before B.
        QCOMPARE(tracks.column(Title), QStringList({"A", "C", "D", "B"}));
        QCOMPARE(tracks.column(UID), QStringList({"100", "102", "103", "101"}));
        QCOMPARE(tracks.column(PlayCounts), QStringList({"0", "0", "0", "0"}));
        QCOMPARE(tracks.value(FileName, 2), QString("E:\\mobile\\D.mp3"));
        QCOMPARE(tracks.value(Time, 2), QString("3:5"));
        QCOMPARE(tracks.value(Size, 2), QString("1000"));
        // The restored rows 2 and 3 are appended to All Music.
        QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1", "2", "3"}));
        QCOMPARE(store.PlaylistRows(1), QStringList{"0"}); // Mix stays as it was
        QCOMPARE(store.DeletedHolder().rowCount(), 0);
    }

    void selectedDeletedLines_data()
    {
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QStringList>("restored");
        QTest::addColumn<QStringList>("left");
        // The order of the selection does not matter; restored and left lines keep the list's
        // order.
        QTest::newRow("first and third") << QList<int>{2, 0} << QStringList{"A", "C"} << QStringList{"B"};
        QTest::newRow("none selected") << QList<int>{} << QStringList{} << QStringList{"A", "B", "C"};
        // -1 and 3 fall outside the three lines and the repeated 1 counts once, so only B is
        // restored.
        QTest::newRow("outside the list") << QList<int>{-1, 3, 1, 1} << QStringList{"B"} << QStringList{"A", "C"};
    }

    void selectedDeletedLines()
    {
        QFETCH(QList<int>, lines);
        QFETCH(QStringList, restored);
        QFETCH(QStringList, left);
        // Captures this for pc_; each store gets the same three deleted rows.
        const auto fill = [this](TrackStore &store) {
            for (const char *title : {"A", "B", "C"})
                AddRow(store, store.DeletedHolder(), "X", title, pc_.filePath(title));
        };
        TrackStore restore;
        fill(restore);
        QCOMPARE(RestoreDeleted(restore, lines), restored.size());
        QCOMPARE(restore.TrackListHolder().column(Title), restored);
        QCOMPARE(restore.DeletedHolder().column(Title), left);

        // "Delete" takes the same rows out and touches no file.
        TrackStore remove;
        fill(remove);
        // Creates file C so the checks below can show that deleting lines leaves files alone.
        QVERIFY(Touch(pc_.filePath("C")));
        QCOMPARE(DeleteDeletedLines(remove.DeletedHolder(), lines), restored.size());
        QCOMPARE(remove.DeletedHolder().column(Title), left);
        // Deleting lines does not move them to the tracklist.
        QCOMPARE(remove.TrackCount(), 0);
        QVERIFY(QFile::exists(pc_.filePath("C")));

        ClearDeleted(remove.DeletedHolder());
        QCOMPARE(remove.DeletedHolder().rowCount(), 0);
        QVERIFY(QFile::exists(pc_.filePath("C")));
    }

    void modelShowsNumberedLines()
    {
        TrackStore store;
        TrackTable &library = store.MediaDB();
        TrackTexts texts;
        TrackTableModel model(library, "application/x-test-lines");
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // display() returns nullopt when every row shows, otherwise the index of the first failing
        // row.
        QCOMPARE(model.display(texts), std::nullopt);
        QCOMPARE(model.rowCount(), 0);

        AddRow(store, library, "Abba", "SOS", "/m/a.mp3", "3:20");
        AddRow(store, library, "The Beatles", "Help", "/m/b.mp3", "2:18");
        // The model does not follow appends to the table; rows appear only after the next
        // display().
        QCOMPARE(model.rowCount(), 0); // until the next display
        QCOMPARE(model.display(texts), std::nullopt);
        QCOMPARE(model.rowCount(), 2);
        // Lines are numbered from 1 and the time is padded to mm:ss, so "2:18" shows as "(02:18)".
        QCOMPARE(model.index(1).data().toString(), QString("2. The Beatles - Help (02:18)"));

        // A file-name template hides the extension on screen only.
        texts.displayTemplate = "<filename>";
        QCOMPARE(model.display(texts), std::nullopt);
        QCOMPARE(model.index(0).data().toString(), QString("1. /m/a"));
        QCOMPARE(model.index(0).data(TrackTableModel::FullTextRole).toString(), QString("/m/a.mp3"));
        QCOMPARE(model.findLine(".MP3", 1), 1);

        // Lines drag out under the model's own type and nothing drops in.
        QVERIFY(model.flags(model.index(0)) & Qt::ItemIsDragEnabled);
        // The invalid index stands for the space around the lines; no drop is accepted there.
        QVERIFY(!(model.flags(QModelIndex()) & Qt::ItemIsDropEnabled));
        // The caller owns what mimeData() returns, hence the unique_ptr.
        std::unique_ptr<QMimeData> mime(model.mimeData({model.index(1)}));
        QVERIFY(mime->hasFormat("application/x-test-lines"));
    }

    // A row whose play time is not one stops the display with the list empty; the rows stay.
    void aBadPlayTimeLeavesTheListEmpty()
    {
        TrackStore store;
        TrackTable &library = store.MediaDB();
        TrackTexts texts;
        TrackTableModel model(library, "application/x-test-lines");
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        AddRow(store, library, "A", "a", "/m/a.mp3");
        QCOMPARE(model.display(texts), std::nullopt);
        AddRow(store, library, "B", "b", "/m/b.mp3", "soon");
        AddRow(store, library, "C", "c", "/m/c.mp3");
        QCOMPARE(model.display(texts), std::optional<int>(1));
        QCOMPARE(model.displayFailure(1),
                 QString("The list cannot be shown: line 2 has the play time \"soon\", which is not minutes:seconds."));
        // Failure leaves the model with no rows, while the library keeps all three.
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(library.rowCount(), 3);
        // With no rows shown, even text on a row of the library is not found.
        QCOMPARE(model.findLine("a", 0), -1);

        // Without the play time in the template every row shows.
        texts.displayTemplate = "<artist>";
        // Without the play time in the template, "soon" is never read as a time.
        QCOMPARE(model.display(texts), std::nullopt);
        QCOMPARE(model.rowCount(), 3);
    }

    void searchFindsLowerCasedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("line");
        QTest::newRow("beat") << "beat" << 0 << 1;
        QTest::newRow("beatx") << "beatx" << 0 << -1;
        QTest::newRow("letter case") << "ABBA - sos" << 0 << 0;
        // The formatted time is part of the searched text.
        QTest::newRow("the time counts") << "(02:18)" << 0 << 1;
        QTest::newRow("from a later line") << "s" << 1 << 1;
        // Start 2 is past the last of two lines, so nothing is found.
        QTest::newRow("past the end") << "a" << 2 << -1;
        // Empty text never matches.
        QTest::newRow("empty text") << "" << 0 << -1;
    }

    void searchFindsLowerCasedText()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, line);
        TrackStore store;
        TrackTable &library = store.MediaDB();
        TrackTexts texts;
        TrackTableModel model(library, "application/x-test-lines");
        AddRow(store, library, "Abba", "SOS", "/m/a.mp3", "3:20");
        AddRow(store, library, "The Beatles", "Help", "/m/b.mp3", "2:18");
        // The search runs over the lines made by this display().
        model.display(texts);
        QCOMPARE(model.findLine(text, start), line);
    }
};

BRINDLE_TEST(LibraryListsTest)

#include "LibraryListsTest.moc"
