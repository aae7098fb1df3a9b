// Loading the phone: the database into the tracklist and playlists, the play counts, and the
// removal of tracks whose files are gone.

#include "common/DatabaseFixture.h"
#include "common/FakeUi.h"
#include "common/TestRegistry.h"
#include "phonedb/PhoneDbFixture.h"

#include "platform/DriveTable.h"
#include "trackstore/TrackStore.h"
#include "transfer/PhoneDatabaseLoad.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace PhoneDbFixture;

namespace {

// The database path as the program sees it on drive E; init maps E to each test's temporary
// folder, so the file lands inside that folder.
const QString kDatabase = "E:\\iTunes\\iTunes_Control\\iTunes\\iTunesDB";

// The database cut in the middle of the `nth` record (from 1) with the reversed tag `tag`.
QByteArray CutInside(const QByteArray &bytes, const char *tag, int nth)
{
    // Walks the records in file order; `--nth == 0` counts down only on matching tags, so with nth
    // 3 the third "tihm" record is the one cut, keeping its first 10 bytes and dropping everything
    // after.
    for (const DatabaseFixture::Record &record : DatabaseFixture::Walk(bytes)) {
        if (record.tag == tag && --nth == 0)
            return bytes.left(record.offset + 10);
    }
    // With fewer matching records than `nth`, the bytes come back whole, and the row would then
    // test an undamaged file.
    return bytes;
}

QStringList Split(const QString &text)
{
    // QString::split on an empty string gives one empty item; returning an empty list instead lets
    // an expected "" compare equal to a playlist with no rows.
    return text.isEmpty() ? QStringList() : text.split(u',');
}

} // namespace

// Each test gets a fresh temporary folder as drive E, so files written by one test, such as a Play
// Counts file, never reach the next.
class PhoneDatabaseLoadTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> card_;

    // Writes a file on the card (a program path on drive E).
    void put(const QString &programPath, const QByteArray &bytes = "x")
    {
        const QString host = HostPath(programPath);
        // The parent folders are made first, because QFile::open does not create missing folders
        // such as iTunes\iTunes_Control\iTunes.
        QDir().mkpath(QFileInfo(host).path());
        QFile file(host);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A database of `count` numbered tracks with the given playlists, written to the card.
    void putDatabase(int count, const QList<QPair<QString, QString>> &playlists)
    {
        // Row n of the source is NumberedRow(n), so a test can rebuild the expected values of any
        // loaded row from its index alone.
        TrackStore source;
        for (int n = 0; n < count; ++n)
            AddRow(source, NumberedRow(n));
        // Each playlist is a name and a comma-separated list of row indexes, for example {"Mix",
        // "2,0"}.
        SetPlaylists(source, playlists);
        put(kDatabase, Build(source));
    }

private slots:
    void init()
    {
        card_ = std::make_unique<QTemporaryDir>();
        // The mapping is set before the test body runs, so every load and every put in the test
        // resolves E: to the new folder.
        DriveTable::Instance().setDrive(u'E', card_->path());
    }

    void cleanup()
    {
        // The letter is unmapped before the folder is deleted, so E never points at a folder that
        // no longer exists.
        DriveTable::Instance().removeDrive(u'E');
        card_.reset();
    }

    void loadFillsTracklistPlaylistsAndPlayCounts()
    {
        putDatabase(3, {{"All Music", "0,1,2"}, {"Mix", "2,0"}});
        put("E:\\iTunes\\iTunes_Control\\iTunes\\Play Counts", PlayCountsFile(16, 3, {5, 0, 12}));
        TrackStore store;
        // Playlist 1 is selected beforehand, so the check below that the selection is 0 proves the
        // load resets it.
        store.SetSelectedPlaylist(1);
        FakeUi ui;

        const PhoneLoadResult result = LoadPhoneDatabase(store, ui, kDatabase, u'E');

        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(ui.log,
                 QStringList({"Reading iTunes database...", "Building playlists...", "Reading play counts info"}));
        QCOMPARE(store.PlaylistNames(), QStringList({"All Music", "Mix"}));
        QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1", "2"}));
        QCOMPARE(store.PlaylistRows(1), QStringList({"2", "0"}));
        QCOMPARE(store.SelectedPlaylist(), 0);
        const TrackTable &tracks = store.TrackListHolder();
        QCOMPARE(tracks.rowCount(), 3);
        for (int r = 0; r < 3; ++r) {
            const Row row = NumberedRow(r);
            QCOMPARE(tracks.value(TrackColumn::Artist, r), row.artist);
            QCOMPARE(tracks.value(TrackColumn::Title, r), row.title);
            QCOMPARE(tracks.value(TrackColumn::Album, r), row.album);
            QCOMPARE(tracks.value(TrackColumn::Size, r), row.size);
            QCOMPARE(tracks.value(TrackColumn::BitRate, r), row.bitRate);
            QCOMPARE(tracks.value(TrackColumn::FileName, r), row.fileName);
            // Times are compared as seconds, so only the duration has to survive the round trip,
            // not the exact text.
            QCOMPARE(TimeToSeconds(tracks.value(TrackColumn::Time, r)), TimeToSeconds(row.time));
            // The loaded keys are expected to run 92, 93 and 94 for rows 0 to 2.
            QCOMPARE(tracks.value(TrackColumn::UID, r), QString::number(r + 92));
        }
        QCOMPARE(tracks.column(TrackColumn::PlayCounts), QStringList({"5", "0", "12"}));
    }

    void playCounts_data()
    {
        QTest::addColumn<int>("tracks");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("endsEarly"); // the log says the file ended early
        // A null array means no Play Counts file is written at all, unlike an empty one; the test
        // body checks isNull.
        const QByteArray none;
        QTest::newRow("no file") << 2 << none << QStringList({"0", "0"}) << false;
        QTest::newRow("one entry per track")
            << 3 << PlayCountsFile(16, 3, {5, 0, 12}) << QStringList({"5", "0", "12"}) << false;
        QTest::newRow("longer entries") << 2 << PlayCountsFile(28, 2, {7, 9}) << QStringList({"7", "9"}) << false;
        QTest::newRow("fewer entries than tracks")
            << 3 << PlayCountsFile(16, 2, {5, 1}) << QStringList({"5", "1", "0"}) << false;
        QTest::newRow("more entries than tracks")
            << 2 << PlayCountsFile(16, 4, {5, 1, 2, 3}) << QStringList({"5", "1"}) << false;
        QTest::newRow("ends before its last entry")
            << 3 << PlayCountsFile(16, 3, {5, 1, 2}, 96 + 16 + 16 + 2) << QStringList({"5", "1", "0"}) << true;
        QTest::newRow("shorter than its header")
            << 2 << PlayCountsFile(16, 2, {5, 1}, 10) << QStringList({"0", "0"}) << false;
        QTest::newRow("announces more entries than any file holds")
            << 3 << PlayCountsFile(16, 0xFFFFFFFF, {4, 8}) << QStringList({"4", "8", "0"}) << true;
        QTest::newRow("entry length zero")
            << 3 << PlayCountsFile(0, 3, {}) + QByteArray("\0\0\0\6", 4) << QStringList({"6", "6", "6"}) << false;
        QStringList many;
        QList<quint32> counts;
        for (quint32 i = 0; i < 300; ++i) {
            counts << i * 3;
            many << QString::number(i * 3);
        }
        QTest::newRow("300 tracks") << 300 << PlayCountsFile(16, 300, counts) << many << false;
    }

    // One play count per row, "0" where the file has none; a short file is no error.
    void playCounts()
    {
        QFETCH(int, tracks);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, expected);
        QFETCH(bool, endsEarly);
        QStringList all;
        for (int r = 0; r < tracks; ++r)
            all << QString::number(r);
        putDatabase(tracks, {{"All Music", all.join(',')}});
        if (!file.isNull())
            put("E:\\iTunes\\iTunes_Control\\iTunes\\Play Counts", file);
        TrackStore store;
        FakeUi ui;
        const PhoneLoadResult result = LoadPhoneDatabase(store, ui, kDatabase, u'E');
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(store.TrackListHolder().column(TrackColumn::PlayCounts), expected);
        // The play-counts step is logged only when the file exists.
        QCOMPARE(ui.log.contains("Reading play counts info"), !file.isNull());
        const QStringList early = ui.log.filter("The Play Counts file ended early");
        QCOMPARE(early.size(), endsEarly ? 1 : 0);
        if (endsEarly)
            QCOMPARE(early.first(), QStringLiteral("The Play Counts file ended early: 2 of 3 play counts were read, "
                                                   "the others count as 0."));
    }

    // Whatever the file gives, the playlists start with All Music holding every row; a file that
    // is not a whole database is named in the load's warning, and what it held before the damage
    // is loaded.
    void allMusicComesFirstWhateverTheFileGives_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("damaged");

        TrackStore three;
        for (int n = 0; n < 3; ++n)
            AddRow(three, NumberedRow(n));
        SetPlaylists(three, {{"Everything", "2,0,1"}, {"Road", "1"}});
        const QByteArray whole = Build(three);
        QByteArray longer = whole;
        // The 32-bit value at offset 8 is overwritten with the file size plus 100, so the header
        // claims 100 more bytes than the file holds.
        Put32(longer, 8, quint32(whole.size() + 100));
        TrackStore noPlaylists;
        AddRow(noPlaylists, NumberedRow(0));
        AddRow(noPlaylists, NumberedRow(1));
        TrackStore noTracks;
        SetPlaylists(noTracks, {{"All Music", ""}});
        QByteArray random(4096, '\0');
        // A fixed seed gives the same 4096 bytes on every run, so a failure with random bytes can
        // be repeated.
        QRandomGenerator generator(36);
        for (char &byte : random)
            byte = char(generator.bounded(256));

        // Empty, zeroed and random files load nothing. The first name stays the preset "All music"
        // (small m) set in the test body, and the file counts as damaged.
        QTest::newRow("empty file") << QByteArray() << "All music" << QStringList() << 0 << true;
        QTest::newRow("zeros") << QByteArray(5000, '\0') << "All music" << QStringList() << 0 << true;
        QTest::newRow("random bytes") << random << "All music" << QStringList() << 0 << true;
        QTest::newRow("cut inside the third track")
            << CutInside(whole, "tihm", 3) << "All music" << QStringList() << 1 << true;
        // The first playlist lost its later items: it gets every row back.
        QTest::newRow("cut inside the first playlist's items")
            << CutInside(whole, "pihm", 2) << "Everything" << QStringList() << 3 << true;
        // Everything before the claimed extra bytes is whole, so both playlists and all three rows
        // load, yet the file still counts as damaged.
        QTest::newRow("header gives more bytes than the file holds")
            << longer << "Everything" << QStringList({"Road"}) << 3 << true;
        QTest::newRow("tracks without playlists") << Build(noPlaylists) << "All music" << QStringList() << 2 << false;
        // Here the name comes from the file, "All Music" with a capital M, which tells it apart
        // from the preset "All music".
        QTest::newRow("a database without tracks") << Build(noTracks) << "All Music" << QStringList() << 0 << false;
    }

    void allMusicComesFirstWhateverTheFileGives()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, firstName);
        QFETCH(QStringList, names);
        QFETCH(int, rows);
        QFETCH(bool, damaged);
        put(kDatabase, bytes);
        TrackStore store;
        // The preset's small m lets each row show whether the first playlist's name came from the
        // file or was kept.
        store.PlaylistNames() = {"All music"};
        FakeUi ui;

        const PhoneLoadResult result = LoadPhoneDatabase(store, ui, kDatabase, u'E');

        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(store.PlaylistNames(), QStringList{firstName} + names);
        QCOMPARE(store.SelectedPlaylist(), 0);
        QCOMPARE(store.TrackCount(), rows);
        QStringList allMusic = store.PlaylistRows(0);
        // The file may list All Music in another order, for example 2,0,1. Sorting by numeric
        // value makes the check only require each row exactly once, and puts "10" after "9".
        std::sort(allMusic.begin(), allMusic.end(),
                  [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        QStringList every;
        for (int r = 0; r < rows; ++r)
            every << QString::number(r);
        QCOMPARE(allMusic, every);
        // Every loaded row gets a play count even though no Play Counts file is written in these
        // rows.
        QCOMPARE(store.TrackListHolder().column(TrackColumn::PlayCounts).size(), rows);
        QCOMPARE(result.damage.isEmpty(), !damaged);
        if (damaged) {
            QVERIFY2(result.damage.contains(kDatabase), qPrintable(result.damage));
            // The warning names both the database's program path and iTunesDB.damaged.
            QVERIFY2(result.damage.contains("iTunesDB.damaged"), qPrintable(result.damage));
            QVERIFY(ui.log.contains(result.damage));
        }
        QVERIFY(ui.warnings.isEmpty()); // the command that loads shows the warning
    }

    // A file that cannot be read at all stops the load; the playlists keep their All Music.
    void unreadableDatabaseIsAnError_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("missing") << false;
        QTest::newRow("a folder") << true;
    }

    void unreadableDatabaseIsAnError()
    {
        QFETCH(bool, folder);
        // A folder made at the database's path gives a path that exists but cannot be read as a
        // file.
        if (folder)
            QDir().mkpath(HostPath(kDatabase));
        TrackStore store;
        store.PlaylistNames() = {"All music"};
        FakeUi ui;
        const PhoneLoadResult result = LoadPhoneDatabase(store, ui, kDatabase, u'E');
        QVERIFY(!result.ok());
        QVERIFY2(result.error.contains(kDatabase), qPrintable(result.error));
        QVERIFY(result.damage.isEmpty());
        // A failed load leaves the store as it was: the preset name, and no tracks.
        QCOMPARE(store.PlaylistNames(), QStringList({"All music"}));
        QCOMPARE(store.TrackCount(), 0);
    }

    // Each track claims the first item of each playlist with its key; later items of the same
    // track and items of unknown tracks stay placeholders. Of two tracks with one key, the later wins.
    void itemsFindTheirTracksByKey()
    {
        TrackStore store;
        TrackTable &temp = store.TempStringHolder();
        for (const char *uid : {"300", "301", "7", "7"})
            temp.appendRow(std::vector<std::pair<QString, QString>>{{TrackColumn::UID, uid}});
        temp.setColumn(TrackColumn::Playlists, {"P", "Q"});
        // Traced: 300 gives row 0, 44 matches no row and becomes " ", the second 300 becomes " ",
        // 301 gives row 1, and 7 gives row 3, the later of the two rows with that key.
        store.DbPlaylistItems(0) = {"300", "44", "300", "301", "7"};
        store.DbPlaylistItems(1) = {};

        MoveReadTracks(store);

        QCOMPARE(store.PlaylistNames(), QStringList({"P", "Q"}));
        QCOMPARE(store.PlaylistRows(0), QStringList({"0", " ", " ", "1", "3"}));
        QCOMPARE(store.PlaylistRows(1), QStringList());
        // Both rows with key 7 stay in the tracklist; only the playlist item points to one of
        // them.
        QCOMPARE(store.TrackListHolder().column(TrackColumn::UID), QStringList({"300", "301", "7", "7"}));
    }

    void deadLinks_data()
    {
        QTest::addColumn<QString>("present"); // which of the tracks t0 .. tn have their file, as 1 and 0
        QTest::addColumn<QStringList>("playlistRows");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all present") << "111" << QStringList({"0,1,2", "2,0"}) << QStringList({"t0", "t1", "t2"})
                                     << QStringList({"0,1,2", "2,0"});
        // With t1 missing, rows 2 and 3 become rows 1 and 2. So "0,1,2,3" turns into "0,1,2",
        // "3,1,0" into "2,0", and "1" into an empty playlist.
        QTest::newRow("a missing track leaves every playlist and later rows move down")
            << "1011" << QStringList({"0,1,2,3", "3,1,0", "1"}) << QStringList({"t0", "t2", "t3"})
            << QStringList({"0,1,2", "2,0", ""});
        QTest::newRow("every track missing")
            << "00" << QStringList({"0,1", "1"}) << QStringList() << QStringList({"", ""});
        // With two tracks, "0, ,1,7" keeps "0,1": the placeholder and row 7 go. "x,,1,2" keeps
        // only "1": text, an empty item and row 2 go.
        QTest::newRow("placeholders, text and rows beyond the end go")
            << "11" << QStringList({"0, ,1,7", "x,,1,2"}) << QStringList({"t0", "t1"}) << QStringList({"0,1", "1"});
    }

    // Tracks whose files are gone leave the tracklist and every playlist, not into the deleted
    // list; playlist items that name no row leave too.
    void deadLinks()
    {
        QFETCH(QString, present);
        QFETCH(QStringList, playlistRows);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, expected);
        TrackStore store;
        for (int n = 0; n < present.size(); ++n) {
            const QString fileName = QStringLiteral("E:\\mobile\\t%1.mp3").arg(n);
            AddRow(store, {"", QStringLiteral("t%1").arg(n), "", "1:0", "1", fileName, "1"});
            // Each row's play count is its own index, so the later check (title "t2" with count
            // "2") proves the counts moved with their rows.
            store.TrackListHolder().setValue(TrackColumn::PlayCounts, n, QString::number(n));
            // Only present tracks get a file on the card; the others are left as dead links.
            if (present.at(n) == u'1')
                put(fileName);
        }
        for (int i = 0; i < playlistRows.size(); ++i)
            store.PlaylistRows(i) = playlistRows.at(i).split(u',');
        FakeUi ui;

        RemoveDeadLinks(store, ui);

        QCOMPARE(ui.log, QStringList({"Searching for bad links..."}));
        QCOMPARE(store.TrackListHolder().column(TrackColumn::Title), titles);
        QStringList counts;
        for (const QString &title : titles)
            counts << title.mid(1);
        QCOMPARE(store.TrackListHolder().column(TrackColumn::PlayCounts), counts);
        for (int i = 0; i < playlistRows.size(); ++i)
            QCOMPARE(store.PlaylistRows(i), Split(expected.at(i)));
        // Removed rows are dropped outright; none of them is copied into the deleted list.
        QCOMPARE(store.DeletedHolder().rowCount(), 0);
    }

    void foldersCountAsPresentAndUnknownDrivesAsGone()
    {
        TrackStore store;
        // The folder is made at the card's root, so E:\folder names an existing folder rather than
        // a file.
        QDir(card_->path()).mkdir("folder");
        AddRow(store, {"", "folder", "", "1:0", "1", "E:\\folder", "1"});
        // Q is never mapped, and the third row has an empty file name; only the folder row
        // survives.
        AddRow(store, {"", "elsewhere", "", "1:0", "1", "Q:\\a.mp3", "1"});
        AddRow(store, {"", "empty", "", "1:0", "1", "", "1"});
        store.PlaylistRows(0) = {"0", "1", "2"};
        FakeUi ui;
        CheckForDeadFiles(store, ui);
        QCOMPARE(store.TrackListHolder().column(TrackColumn::Title), QStringList({"folder"}));
        QCOMPARE(store.PlaylistRows(0), QStringList({"0"}));
        // The check refreshes the window exactly once.
        QCOMPARE(ui.refreshCount, 1);
    }

    // A whole load of a card where one file is gone: what is left can be written back.
    void loadAndCheckGiveADatabaseTheBuilderTakes()
    {
        // "Twice" names track 3 twice; only its first item keeps the track, the second becomes a
        // placeholder.
        putDatabase(4, {{"All Music", "0,1,2,3"}, {"Twice", "3,1,3,2"}});
        put("E:\\iTunes\\iTunes_Control\\iTunes\\Play Counts", PlayCountsFile(16, 4, {10, 11, 12, 13}));
        // Track 1 gets no file, so the dead-link check removes it.
        for (int n : {0, 2, 3})
            put(NumberedRow(n).fileName);
        TrackStore store;
        FakeUi ui;
        QVERIFY(LoadPhoneDatabase(store, ui, kDatabase, u'E').ok());
        RemoveDeadLinks(store, ui);

        // Keys 92, 94 and 95 are what remains after track 1 (key 93) is removed.
        QCOMPARE(store.TrackListHolder().column(TrackColumn::UID), QStringList({"92", "94", "95"}));
        QCOMPARE(store.TrackListHolder().column(TrackColumn::PlayCounts), QStringList({"10", "12", "13"}));
        QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1", "2"}));
        // Traced: "3,1,3,2" loads as "3,1, ,2". Removing row 1 and the placeholder, then moving
        // rows 2 and 3 down to 1 and 2, gives "2,1".
        QCOMPARE(store.PlaylistRows(1), QStringList({"2", "1"}));
        // The store left after the load and the check still builds a non-empty database.
        QVERIFY(!Build(store).isEmpty());
    }
};

BRINDLE_TEST(PhoneDatabaseLoadTest)
#include "PhoneDatabaseLoadTest.moc"
