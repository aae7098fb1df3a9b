// Sorting playlists and the media library by their key texts.

#include "common/TestRegistry.h"

#include "trackstore/Sorting.h"
#include "trackstore/TrackStore.h"

#include <QLocale>
#include <QTest>

namespace {

using namespace TrackColumn;

// A row of the tests' tables: "Artist|Title|Album|Time|Size|BitRate".
void AddRow(TrackStore &store, TrackTable &table, const QString &row)
{
    // Missing fields become empty through QStringList::value, so "B|Y" sets only artist and title.
    const QStringList v = row.split(u'|');
    // File name and UID use the row count taken before the append, so each row gets distinct ones,
    // 0, 1, 2 and so on.
    store.AppendTrack(table, {{Artist, v.value(0)},
                              {Title, v.value(1)},
                              {Album, v.value(2)},
                              {Time, v.value(3)},
                              {Size, v.value(4)},
                              {BitRate, v.value(5)},
                              {FileName, "/music/" + QString::number(table.rowCount()) + ".mp3"},
                              {UID, QString::number(table.rowCount())}});
}

// The collations the sort must agree in: the code-point order of the C locale and a real one.
const QList<QLocale> kLocales = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)};

} // namespace

class SortingTest : public QObject
{
    Q_OBJECT

private slots:
    // playlistOrder and libraryRowsMoveWhole change the default locale; restoring it keeps one
    // data row's locale from affecting later tests.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void playlistOrder_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("slot");
        QTest::addColumn<QStringList>("sorted");

        // Adds each case once per locale in kLocales, with the same expected order for both, so
        // the sort must not depend on the locale's collation.
        const auto add = [](const char *name, const QStringList &rows, SortOrder order, const QStringList &slot,
                            const QStringList &sorted) {
            for (const QLocale &locale : kLocales) {
                QTest::addRow("%s (%s)", name, qPrintable(locale.name()))
                    << locale << rows << int(order) << slot << sorted;
            }
        };
        // A and a tie on the artist; the titles X before Z decide.
        add("letter case ignored", {"B|Y", "a|Z", "A|X"}, SortOrder::Artist, {"0", "1", "2"}, {"2", "1", "0"});
        // As text, 128 < 320 < 96, because '1' < '3' < '9'.
        add("bit rates as text", {"x|||||96", "x|||||128", "x|||||320"}, SortOrder::BitRate, {"0", "1", "2"},
            {"1", "2", "0"});
        // 1000 comes before 200, because '1' < '2'.
        add("sizes as text", {"x||||200", "x||||1000"}, SortOrder::Size, {"0", "1"}, {"1", "0"});
        // 10:00 comes before 4:05, because '1' < '4'.
        add("times as text", {"x|||4:05", "x|||10:00"}, SortOrder::Length, {"0", "1"}, {"1", "0"});
        // Abba is a prefix of Abbas and sorts first, even though its title is Z.
        add("a prefix sorts first", {"Abbas|A", "Abba|Z"}, SortOrder::Artist, {"0", "1"}, {"1", "0"});
        // Air decides first; the two Song rows then tie, and artist A before B gives 1 then 0.
        add("title, then artist", {"B|Song", "A|Song", "C|Air"}, SortOrder::Title, {"0", "1", "2"}, {"2", "1", "0"});
        // EP comes before LP, and the two LP rows then go by artist.
        add("album, then artist", {"B|t|LP", "A|t|LP", "Z|t|EP"}, SortOrder::Album, {"0", "1", "2"}, {"2", "1", "0"});
        // Rows alike in all eight columns but the UID, which is the row number here.
        add("ties by the item as text", {"x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x"}, SortOrder::Artist,
            {"9", "10"}, {"10", "9"});
        // A repeated item stays repeated; an item naming no row sorts by the item alone.
        add("repeats and strays", {"b", "a"}, SortOrder::Artist, {"0", "1", "0", "x"}, {"x", "1", "0", "0"});
    }

    void playlistOrder()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, rows);
        QFETCH(int, order);
        QFETCH(QStringList, slot);
        QFETCH(QStringList, sorted);
        QLocale::setDefault(locale);
        TrackStore store;
        for (const QString &row : rows)
            AddRow(store, store.TrackListHolder(), row);
        // Rows alike in the columns the table leaves out, so that only the item breaks a full tie.
        for (int r = 0; r < store.TrackCount(); ++r) {
            store.TrackListHolder().setValue(FileName, r, "/music/a.mp3");
            store.TrackListHolder().setValue(UID, r, "7");
        }
        // Slot 3 is filled and sorted directly, by index.
        store.PlaylistRows(3) = slot;
        // The order travels as an int in the data table and is cast back here.
        SortPlaylist(store, 3, SortOrder(order));
        QCOMPARE(store.PlaylistRows(3), sorted);
    }

    // The rows are C, A and B at rows 0, 1 and 2, so an artist sort gives 1, 2, 0.
    void theSelectedPlaylistOrEveryOne()
    {
        TrackStore store;
        store.PlaylistNames() = {"All music", "Mix", "Road"};
        for (const char *row : {"C", "A", "B"})
            AddRow(store, store.TrackListHolder(), row);
        // A row in the deleted list, used to show that sorting leaves that list alone.
        AddRow(store, store.DeletedHolder(), "Z");
        const TrackTable tracksBefore = store.TrackListHolder();
        const auto reset = [&store] {
            store.PlaylistRows(0) = {"0", "1", "2"};
            store.PlaylistRows(1) = {"2", "0", "1"};
            store.PlaylistRows(2) = {"0", "2"};
            store.PlaylistRows(3) = {"2", "0"}; // no playlist entry owns this slot
        };

        reset();
        store.SetSelectedPlaylist(1);
        // With false, only the selected slot 1 is sorted; slots 0 and 2 keep their order.
        SortTracklist(store, SortOrder::Artist, false);
        QCOMPARE(store.PlaylistRows(1), QStringList({"1", "2", "0"}));
        QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1", "2"}));
        QCOMPARE(store.PlaylistRows(2), QStringList({"0", "2"}));

        reset();
        // With true, slots 0, 1 and 2 (all three named entries) are sorted; slot 2's 0,2 becomes
        // 2,0 because B is before C.
        SortTracklist(store, SortOrder::Artist, true);
        QCOMPARE(store.PlaylistRows(0), QStringList({"1", "2", "0"}));
        QCOMPARE(store.PlaylistRows(1), QStringList({"1", "2", "0"}));
        QCOMPARE(store.PlaylistRows(2), QStringList({"2", "0"}));
        QCOMPARE(store.PlaylistRows(3), QStringList({"2", "0"}));

        // Only the slots change: the rows, their numbers and the deleted list stay.
        for (const QString &column : tracksBefore.columnNames()) {
            // Rating is the one column this check skips.
            if (column != Rating)
                QCOMPARE(store.TrackListHolder().column(column), tracksBefore.column(column));
        }
        QCOMPARE(store.DeletedHolder().rowCount(), 1);
    }

    void libraryRowsMoveWhole_data()
    {
        QTest::addColumn<QLocale>("locale");
        for (const QLocale &locale : kLocales)
            QTest::addRow("%s", qPrintable(locale.name())) << locale;
    }

    // SortMediaLibrary reorders the table rows themselves rather than a slot, so every column and
    // the row id must move together.
    void libraryRowsMoveWhole()
    {
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        TrackStore store;
        TrackTable &library = store.MediaDB();
        AddRow(store, library, "Small|One|LP|3:5|200|128");
        AddRow(store, library, "Big|Two|EP|4:0|1000|320");
        // The row id stays with its row through the sort, so the id read at row 1 must now be
        // found at row 0.
        const TrackTable::RowId bigId = library.rowId(1);
        // As text, size 1000 sorts before 200.
        SortMediaLibrary(library, SortOrder::Size);
        QCOMPARE(library.value(Artist, 0), QString("Big"));
        QCOMPARE(library.value(Title, 0), QString("Two"));
        QCOMPARE(library.value(Album, 0), QString("EP"));
        QCOMPARE(library.value(Time, 0), QString("4:0"));
        QCOMPARE(library.value(Size, 0), QString("1000"));
        QCOMPARE(library.value(BitRate, 0), QString("320"));
        QCOMPARE(library.value(FileName, 0), QString("/music/1.mp3"));
        QCOMPARE(library.value(UID, 0), QString("1"));
        QCOMPARE(library.rowId(0), bigId);
        QCOMPARE(library.value(Artist, 1), QString("Small"));

        // A value holding the separator keeps its row whole and sorts by its text.
        const QString odd = "A#%#^$#*B";
        // The new row's UID is 2, taken from the row count, and is checked at row 0 after the
        // sort.
        AddRow(store, library, odd + "|Odd|X|1:0|5|64");
        // The odd value starts with A, so it sorts before Big and Small.
        SortMediaLibrary(library, SortOrder::Artist);
        QCOMPARE(library.column(Artist), QStringList({odd, "Big", "Small"}));
        QCOMPARE(library.value(Title, 0), QString("Odd"));
        QCOMPARE(library.value(Size, 0), QString("5"));
        QCOMPARE(library.value(UID, 0), QString("2"));
    }
};

BRINDLE_TEST(SortingTest)

#include "SortingTest.moc"
