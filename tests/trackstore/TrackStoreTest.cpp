/*
 * Unit tests for TrackStore and TrackTable. They cover declared columns and case-insensitive
 * column names, appending rows, reading fields by index, deleting one row with slot renumbering
 * and optional keeping, row identities that survive deletes and moves, edits applied by identity,
 * clearing rows, column text round trips and play-time parsing. Each slot builds its own store,
 * mostly through AddTrack, so no state passes between tests. Data-driven tests pair a `_data` slot
 * with a same-named slot that fetches its columns by name.
 */
#include "common/TestRegistry.h"

#include "trackstore/TrackStore.h"

#include <QTest>

#include <stdexcept>

namespace {

// Appends a tracklist row named by its title; every other value is derived from `n`.
void AddTrack(TrackStore &store, int n)
{
    // The time text "%1:0%1" gives "4:04" for n 4. Size is 1000+n and bitrate is 128+n, so n 4
    // gives 1004 and 132.
    store.AppendTrack(store.TrackListHolder(), {{TrackColumn::Artist, QStringLiteral("Artist %1").arg(n)},
                                                {TrackColumn::Title, QStringLiteral("Title %1").arg(n)},
                                                {TrackColumn::Album, QStringLiteral("Album %1").arg(n)},
                                                {TrackColumn::Time, QStringLiteral("%1:0%1").arg(n)},
                                                {TrackColumn::Size, QString::number(1000 + n)},
                                                {TrackColumn::FileName, QStringLiteral("E:\\t%1.mp3").arg(n)},
                                                {TrackColumn::BitRate, QString::number(128 + n)},
                                                {TrackColumn::UID, QString::number(n)}});
}

QStringList Split(const QString &text)
{
    // Splitting empty text would give one empty item, so empty text maps to an empty list. The
    // "last row" case relies on this to expect an empty slot.
    return text.isEmpty() ? QStringList() : text.split(u',');
}

} // namespace

class TrackStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void tablesDeclareTheirColumnsInOrder()
    {
        TrackStore store;
        QCOMPARE(store.TrackListHolder().columnNames(),
                 QStringList({"Artist", "Title", "Album", "Time", "Size", "FileName", "BitRate", "UID", "PlayCounts",
                              "Rating"}));
        // Playlists is the last column of this table. clearTracksEmptiesTrackColumnsOnly relies on
        // it being kept.
        QCOMPARE(store.TempStringHolder().columnNames().last(), QStringLiteral("Playlists"));
        QCOMPARE(store.MediaDB().columnNames().size(), 8);
        QCOMPARE(store.DeletedHolder().columnNames().size(), 8);
        QCOMPARE(store.TrackCount(), 0);
    }

    void columnNamesIgnoreCase()
    {
        TrackStore store;
        AddTrack(store, 1);
        // "Bitrate" finds the BitRate column, which holds 128+1 for track 1.
        QCOMPARE(store.TrackListHolder().value(u"Bitrate", 0), QStringLiteral("129"));
        QCOMPARE(store.TrackListHolder().value(u"FILENAME", 0), QStringLiteral("E:\\t1.mp3"));
    }

    // In release builds, asking a table for a column it doesn't declare throws std::logic_error.
    // MediaDB has no PlayCounts column. Debug builds assert instead, which would stop the run, so
    // the test is skipped there.
    void undeclaredColumnIsAProgrammingError()
    {
#ifdef QT_NO_DEBUG
        TrackStore store;
        QVERIFY_THROWS_EXCEPTION(std::logic_error, store.MediaDB().column(u"PlayCounts"));
#else
        QSKIP("asserts in debug builds");
#endif
    }

    void appendTrackGivesTheTracklistAZeroPlayCount()
    {
        TrackStore store;
        AddTrack(store, 0);
        // This MediaDB row gets only a file name. Its other columns stay empty, and the zero play
        // count is checked only on the tracklist row.
        store.AppendTrack(store.MediaDB(), {{TrackColumn::FileName, QStringLiteral("/music/a.mp3")}});
        QCOMPARE(store.TrackListHolder().value(TrackColumn::PlayCounts, 0), QStringLiteral("0"));
        QCOMPARE(store.MediaDB().rowCount(), 1);
        QCOMPARE(store.MediaDB().value(TrackColumn::Artist, 0), QString());
    }

    void fieldIndices()
    {
        TrackStore store;
        AddTrack(store, 3);
        AddTrack(store, 4);
        // Field indices 0..8 are artist, title, album, genre, time, size, file name, bitrate and
        // sample rate. Genre and sample rate are never written by AddTrack and come back as
        // "Other" and "44100". Time comes back as stored.
        const QStringList expected = {"Artist 4", "Title 4",    "Album 4", "Other", "4:04",
                                      "1004",     "E:\\t4.mp3", "132",     "44100"};
        for (int field = 0; field < expected.size(); ++field)
            QCOMPARE(store.GetTrackField(1, field), expected.at(field));
        QCOMPARE(store.GetTrackField(0, FieldGenre), QStringLiteral("Other"));
        QCOMPARE(store.GetTrackField(0, FieldSampleRate), QStringLiteral("44100"));
    }

    void deleteTrackRenumbersSlots_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QString>("slotBefore");
        QTest::addColumn<QString>("slotAfter");
        // Slot items are row numbers as text. Deleting row 2 drops every "2" and lowers each
        // larger number by one, so "4,2,0,2" becomes "3,0".
        QTest::newRow("all music") << 5 << 2 << "0,1,2,3,4"
                                   << "0,1,2,3";
        QTest::newRow("repeats and order") << 5 << 2 << "4,2,0,2"
                                           << "3,0";
        QTest::newRow("first row") << 4 << 0 << "2,0"
                                   << "1";
        // Items that aren't whole numbers, such as "x", empty text and "1.5", stay unchanged.
        QTest::newRow("not numbers stay") << 3 << 1 << "x,2,,1,1.5"
                                          << "x,1,,1.5";
        QTest::newRow("last row") << 3 << 2 << "2,2,2"
                                  << "";
    }

    void deleteTrackRenumbersSlots()
    {
        QFETCH(int, rows);
        QFETCH(int, deleted);
        QFETCH(QString, slotBefore);
        QFETCH(QString, slotAfter);
        TrackStore store;
        for (int n = 0; n < rows; ++n)
            AddTrack(store, n);
        store.PlaylistRows(0) = Split(slotBefore);
        // Slot 100 must be renumbered exactly like slot 0.
        store.PlaylistRows(100) = Split(slotBefore);

        store.DeleteTrack(deleted, false);

        QCOMPARE(store.TrackCount(), rows - 1);
        QCOMPARE(store.PlaylistRows(0), Split(slotAfter));
        QCOMPARE(store.PlaylistRows(100), Split(slotAfter));
        // With keep false, the deleted table stays empty.
        QCOMPARE(store.DeletedHolder().rowCount(), 0);
        for (int r = 0; r < store.TrackCount(); ++r)
            QVERIFY(store.GetTrackField(r, FieldTitle) != QStringLiteral("Title %1").arg(deleted));
        // The PlayCounts column must shrink along with the rest of the row.
        QCOMPARE(store.TrackListHolder().column(TrackColumn::PlayCounts).size(), rows - 1);
    }

    void deleteTrackKeepsItsValuesWhenAsked()
    {
        TrackStore store;
        AddTrack(store, 0);
        AddTrack(store, 1);
        // With keep true, the removed row's values are copied into DeletedHolder. The rows below
        // move up, so row 0 now holds Title 1.
        store.DeleteTrack(0, true);
        const TrackTable &deleted = store.DeletedHolder();
        QCOMPARE(deleted.rowCount(), 1);
        QCOMPARE(deleted.value(TrackColumn::Artist, 0), QStringLiteral("Artist 0"));
        QCOMPARE(deleted.value(TrackColumn::Title, 0), QStringLiteral("Title 0"));
        QCOMPARE(deleted.value(TrackColumn::Album, 0), QStringLiteral("Album 0"));
        QCOMPARE(deleted.value(TrackColumn::Time, 0), QStringLiteral("0:00"));
        QCOMPARE(deleted.value(TrackColumn::FileName, 0), QStringLiteral("E:\\t0.mp3"));
        QCOMPARE(deleted.value(TrackColumn::Size, 0), QStringLiteral("1000"));
        QCOMPARE(deleted.value(TrackColumn::BitRate, 0), QStringLiteral("128"));
        QCOMPARE(deleted.value(TrackColumn::UID, 0), QStringLiteral("0"));
        QCOMPARE(store.GetTrackField(0, FieldTitle), QStringLiteral("Title 1"));
    }

    void rowIdentityFollowsItsRow()
    {
        TrackStore store;
        for (int n = 0; n < 4; ++n)
            AddTrack(store, n);
        TrackTable &tracks = store.TrackListHolder();
        // The identities are read before the deletion. Afterwards the third row sits at index 1,
        // and the removed row's id resolves to -1.
        const TrackTable::RowId third = tracks.rowId(2);
        const TrackTable::RowId first = tracks.rowId(0);
        store.DeleteTrack(0, false);
        QCOMPARE(tracks.rowOfId(third), 1);
        QCOMPARE(tracks.rowOfId(first), -1);
        // moveRow carries the identity with the row.
        tracks.moveRow(1, 0);
        QCOMPARE(tracks.rowOfId(third), 0);
        QCOMPARE(tracks.value(TrackColumn::Title, 0), QStringLiteral("Title 2"));
    }

    // A worker's edit reaches the row that carries its id after an earlier row has gone, and
    // leaves the other rows alone; an edit for a removed row changes nothing.
    void rowEditsFindTheirRowByIdentity()
    {
        using namespace TrackColumn;
        TrackStore store;
        for (int n = 0; n < 4; ++n)
            AddTrack(store, n);
        TrackTable &tracks = store.TrackListHolder();
        const TrackTable::RowId first = tracks.rowId(0), second = tracks.rowId(1), third = tracks.rowId(2),
                                fourth = tracks.rowId(3);
        store.DeleteTrack(0, false);

        // Repoint and Converted edits return false. Repoint changes only the file name, so row 0
        // keeps size 1001 and bitrate 129. Converted writes file name, size and bitrate.
        QVERIFY(!store.ApplyRowEdit({RowEdit::Kind::Repoint, second, "E:\\moved.mp3", "9", "9"}));
        QVERIFY(!store.ApplyRowEdit({RowEdit::Kind::Converted, third, "E:\\new.m4a", "2048", "96"}));
        // This id belongs to the deleted row. The edit must touch nothing, which is checked by the
        // row count and the untouched row 2.
        QVERIFY(!store.ApplyRowEdit({RowEdit::Kind::Converted, first, "E:\\lost.mp3", "1", "1"}));
        QCOMPARE(tracks.rowCount(), 3);
        QCOMPARE(QStringList({tracks.value(FileName, 0), tracks.value(Size, 0), tracks.value(BitRate, 0)}),
                 QStringList({"E:\\moved.mp3", "1001", "129"}));
        QCOMPARE(QStringList({tracks.value(FileName, 1), tracks.value(Size, 1), tracks.value(BitRate, 1)}),
                 QStringList({"E:\\new.m4a", "2048", "96"}));
        QCOMPARE(tracks.value(FileName, 2), QStringLiteral("E:\\t3.mp3"));

        // MoveToDeleted removes the row with this id, puts its values in the deleted table and
        // returns true.
        QVERIFY(store.ApplyRowEdit({RowEdit::Kind::MoveToDeleted, fourth, {}, {}, {}}));
        QCOMPARE(tracks.rowCount(), 2);
        QCOMPARE(store.DeletedHolder().value(FileName, 0), QStringLiteral("E:\\t3.mp3"));
    }

    void clearTracksEmptiesTrackColumnsOnly()
    {
        TrackStore store;
        // The playlist name is appended to its column directly, without any track row.
        store.TempStringHolder().appendToColumn(TrackColumn::Playlists, QStringLiteral("Mix"));
        store.AppendTrack(store.TempStringHolder(), {{TrackColumn::Title, QStringLiteral("a")}});
        // ClearTracks is static and works on any table. It empties the track columns but leaves
        // Playlists holding "Mix".
        TrackStore::ClearTracks(store.TempStringHolder());
        QCOMPARE(store.TempStringHolder().rowCount(), 0);
        QCOMPARE(store.TempStringHolder().column(TrackColumn::Playlists), QStringList{"Mix"});
    }

    void columnTextRoundTrip()
    {
        TrackTable table({TrackColumn::Title, TrackColumn::FileName});
        // Lines may end in \r\n, \n or \r, and a final line break adds no empty row. columnText
        // writes every value followed by \r\n.
        table.setColumnText(TrackColumn::Title, QStringLiteral("a\r\nб\nc\rd\r\n"));
        QCOMPARE(table.column(TrackColumn::Title), QStringList({"a", "б", "c", "d"}));
        QCOMPARE(table.columnText(TrackColumn::Title), QStringLiteral("a\r\nб\r\nc\r\nd\r\n"));
        // Empty text gives zero rows, not one empty row.
        table.setColumnText(TrackColumn::Title, QString());
        QCOMPARE(table.column(TrackColumn::Title).size(), 0);
    }

    void timeAsSeconds_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("ok");
        // Minutes are read before the colon and at most two characters of seconds after it.
        // "1:234" reads 1 and 23, giving 83, and "4:7" gives 247. Any failure returns 0 with ok
        // false.
        QTest::newRow("4:7") << "4:7" << 247 << true;
        QTest::newRow("10:05") << "10:05" << 605 << true;
        QTest::newRow("3:5") << "3:5" << 185 << true;
        QTest::newRow("two characters of seconds") << "1:234" << 83 << true;
        QTest::newRow("0:0") << "0:0" << 0 << true;
        QTest::newRow("empty") << "" << 0 << false;
        QTest::newRow("no colon") << "185" << 0 << false;
        QTest::newRow("no seconds") << "3:" << 0 << false;
        QTest::newRow("letters") << "a:10" << 0 << false;
    }

    void timeAsSeconds()
    {
        QFETCH(QString, time);
        QFETCH(int, seconds);
        QFETCH(bool, ok);
        // The flag starts opposite to the expected result, which proves TimeToSeconds writes it.
        bool converted = !ok;
        QCOMPARE(TimeToSeconds(time, &converted), seconds);
        QCOMPARE(converted, ok);
    }
};

BRINDLE_TEST(TrackStoreTest)
#include "TrackStoreTest.moc"
