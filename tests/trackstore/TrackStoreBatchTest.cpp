// Deleting many tracks at once and finding rows by value: the same results as the one-by-one
// operations, without scanning the tables for every row.

#include "common/TestRegistry.h"

#include "trackstore/TrackStore.h"

#include <QRandomGenerator>
#include <QTest>

#include <optional>

namespace {

// A tracklist of `rows` tracks and slots with random items: some repeated, some beyond the
// table, negative or written with a sign, some not numbers.
void Fill(TrackStore &store, int rows, QRandomGenerator &random)
{
    // Title, file name and UID all come from n, and the play count is 2n, so every row differs
    // from the others and stays recognisable after deletions.
    for (int n = 0; n < rows; ++n) {
        store.AppendTrack(store.TrackListHolder(), {{TrackColumn::Title, QStringLiteral("t%1").arg(n)},
                                                    {TrackColumn::FileName, QStringLiteral("E:\\t%1.mp3").arg(n)},
                                                    {TrackColumn::UID, QString::number(n)},
                                                    {TrackColumn::PlayCounts, QString::number(n * 2)}});
    }
    // Six slots are filled whatever `rows` is. Each gets 3*rows items, so the same row number is
    // usually repeated.
    for (int slot = 0; slot < 6; ++slot) {
        QStringList &items = store.PlaylistRows(slot);
        for (int k = 0; k < 3 * rows; ++k) {
            // pick lies in [0, rows+6). For rows 5, the picks 0..6 become "0".."6", and "5" and
            // "6" lie beyond the table. The picks 7..10 map to " ", "x", "-1" and "+1".
            const int pick = int(random.bounded(rows + 6));
            static const QStringList odd = {QStringLiteral(" "), QStringLiteral("x"), QStringLiteral("-1"),
                                            QStringLiteral("+1")};
            items << (pick < rows + 2 ? QString::number(pick) : odd.at(pick - rows - 2));
        }
    }
}

} // namespace

// Checks that DeleteTracks matches DeleteTrack called row by row, and that findRow stays in step
// with the table's edits.
class TrackStoreBatchTest : public QObject
{
    Q_OBJECT

private slots:
    void deleteTracksEqualsDeletingOneByOne_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("deleted");
        QTest::addColumn<bool>("keep");
        // Whether another store still shares the tables' values when the rows go.
        QTest::addColumn<bool>("shared");
        // The data rows cover an empty list, single rows, both ends, every row, and an unsorted
        // run with a duplicate. DeleteTracks gets the list as written, while the one-by-one side
        // sorts and deduplicates its own copy.
        QTest::newRow("none") << 5 << QList<int>() << false << true;
        QTest::newRow("one") << 5 << QList<int>({2}) << true << false;
        QTest::newRow("first and last") << 6 << QList<int>({0, 5}) << false << true;
        QTest::newRow("a run, given out of order and twice") << 9 << QList<int>({5, 3, 4, 4}) << true << false;
        QTest::newRow("every row") << 4 << QList<int>({0, 1, 2, 3}) << true << true;
        QTest::newRow("every other row") << 12 << QList<int>({0, 2, 4, 6, 8, 10}) << false << false;
        QTest::newRow("every other row, shared") << 12 << QList<int>({1, 3, 5, 7, 9, 11}) << false << true;
    }

    void deleteTracksEqualsDeletingOneByOne()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, deleted);
        QFETCH(bool, keep);
        QFETCH(bool, shared);
        // The seed comes from the data row, so each row's fill can be repeated. For example, rows
        // 9 with four entries seeds 9*31+4 = 283.
        QRandomGenerator random(quint32(rows * 31 + deleted.size()));
        TrackStore one;
        Fill(one, rows, random);
        // The copy is made after Fill, so both stores start with identical tables and slots.
        TrackStore batch = one;
        // The values as text of their own, to see that a store sharing them keeps them.
        QStringList original;
        // Each column is joined with the 0x1F separator into one string, so a later comparison
        // catches any changed, added or lost value.
        for (const QString &column : one.TrackListHolder().columnNames())
            original << one.TrackListHolder().column(column).join(QChar(0x1F));

        QList<int> order = deleted;
        // Deleting from the highest index down keeps the remaining indices valid. {5,3,4,4}
        // becomes 5, 4, 3. std::unique only drops adjacent duplicates, which the sort provides.
        std::sort(order.begin(), order.end(), std::greater<int>());
        order.erase(std::unique(order.begin(), order.end()), order.end());
        for (const int row : order)
            one.DeleteTrack(row, keep);
        // Deleting one by one gave `one` values of its own; a copy made now shares `batch`'s.
        std::optional<TrackStore> sharing;
        if (shared)
            sharing = batch;
        // The list is passed as given, unsorted and with the duplicate 4.
        batch.DeleteTracks(std::vector<int>(deleted.begin(), deleted.end()), keep);
        // The copy taken before the batch delete must still show the values recorded before any
        // deletion.
        if (sharing) {
            QStringList kept;
            for (const QString &column : sharing->TrackListHolder().columnNames())
                kept << sharing->TrackListHolder().column(column).join(QChar(0x1F));
            QCOMPARE(kept, original);
        }

        for (const QString &column : one.TrackListHolder().columnNames())
            QCOMPARE(batch.TrackListHolder().column(column), one.TrackListHolder().column(column));
        for (const QString &column : one.DeletedHolder().columnNames())
            QCOMPARE(batch.DeletedHolder().column(column), one.DeletedHolder().column(column));
        for (int slot = 0; slot < TrackStore::kSlotCount; ++slot)
            QCOMPARE(batch.PlaylistRows(slot), one.PlaylistRows(slot));
        // Row identities kept by the copy must resolve in batch to the same positions that the
        // rows hold in one.
        for (int row = 0; row < batch.TrackCount(); ++row)
            QCOMPARE(batch.TrackListHolder().rowOfId(one.TrackListHolder().rowId(row)), row);
    }

    // Lookups ignore letter case, follow appends and see every other change.
    void findRowFollowsTheTable()
    {
        TrackStore store;
        TrackTable &table = store.TrackListHolder();
        auto add = [&](const QString &fileName) { store.AppendTrack(table, {{TrackColumn::FileName, fileName}}); };
        // The first lookup comes after one row is appended. It must match Cyrillic text in another
        // letter case, and later lookups must see rows appended afterwards.
        add("E:\\Mobile\\Ёлка.mp3");
        add("E:\\a.mp3");
        QCOMPARE(table.findRow(TrackColumn::FileName, "e:\\MOBILE\\ёЛКА.MP3"), 0);
        add("E:\\b.mp3");
        // This duplicates row 1 apart from letter case, so the table holds Ёлка, a, b, A.
        add("e:\\A.MP3");
        QCOMPARE(table.findRow(TrackColumn::FileName, "E:\\B.mp3"), 2);
        // Of the two matches, rows 1 and 3, the lower row is returned.
        QCOMPARE(table.findRow(TrackColumn::FileName, "E:\\a.mp3"), 1);
        table.removeRow(1);
        // Removing row 1 leaves Ёлка, b, A, so the duplicate that was row 3 is now found at row 2.
        QCOMPARE(table.findRow(TrackColumn::FileName, "E:\\a.mp3"), 2);
        QCOMPARE(table.findRow(TrackColumn::FileName, "E:\\b.mp3"), 1);
        table.setValue(TrackColumn::FileName, 1, "E:\\c.mp3");
        QCOMPARE(table.findRow(TrackColumn::FileName, "E:\\b.mp3"), -1);
        QCOMPARE(table.findRow(TrackColumn::FileName, "E:\\C.mp3"), 1);
        // Moving row 2 to the front puts "A" at row 0.
        table.moveRow(2, 0);
        QCOMPARE(table.findRow(TrackColumn::FileName, "E:\\a.mp3"), 0);
        table.setColumn(TrackColumn::FileName, {"x", "y", "z"});
        // setColumn replaces the whole column, and "Z" matches "z" at row 2.
        QCOMPARE(table.findRow(TrackColumn::FileName, "Z"), 2);
        table.clearRows();
        // After clearRows, every lookup returns -1.
        QCOMPARE(table.findRow(TrackColumn::FileName, "x"), -1);
    }
};

BRINDLE_TEST(TrackStoreBatchTest)
#include "TrackStoreBatchTest.moc"
