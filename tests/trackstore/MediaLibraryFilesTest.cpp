/*
 * Tests that the media library is written to, and read back from, eight files named MediaDB.db0 to
 * MediaDB.db7, each holding one column with one line per row. Each test works in its own
 * QTemporaryDir. It either fills a TrackTable through AddRow or writes raw bytes with FileFixture,
 * then calls Save or Load. It then checks the bytes on disk, the rows, and the loaded, repaired
 * and message fields of the load result. The cases cover a byte-stable round trip, a missing
 * library, mixed line breaks, files of unequal length, line breaks inside values and a save that
 * fails partway.
 */
#include "common/FileFixture.h"
#include "common/TestRegistry.h"

#include "trackstore/MediaLibraryFiles.h"
#include "trackstore/TrackStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Appends a full library row in which album, size and bit rate are fixed. The UID is read from
// rowCount() before appendRow runs, so rows added in turn get UIDs 0, 1 and 2, which is what the
// db6 check expects.
void AddRow(TrackTable &media, const QString &artist, const QString &title, const QString &time,
            const QString &fileName)
{
    media.appendRow({{TrackColumn::Artist, artist},
                     {TrackColumn::Title, title},
                     {TrackColumn::Album, QStringLiteral("Альбом")},
                     {TrackColumn::Time, time},
                     {TrackColumn::Size, QStringLiteral("4000000")},
                     {TrackColumn::FileName, fileName},
                     {TrackColumn::BitRate, QStringLiteral("192")},
                     {TrackColumn::UID, QString::number(media.rowCount())}});
}

// Reads one row in the column order MediaLibraryFiles uses, so two rows compare as lists and a
// failing comparison shows every column.
QStringList Row(const TrackTable &media, int row)
{
    QStringList values;
    for (const QString &column : MediaLibraryFiles::Columns())
        values << media.value(column, row);
    return values;
}

} // namespace

class MediaLibraryFilesTest : public QObject
{
    Q_OBJECT

private slots:
    // The third row has an empty artist and title, so db0 ends in a bare line break, and Load must
    // still count that line as a row rather than drop it.
    void threeRowsSurviveARoundTrip()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        TrackStore before;
        AddRow(before.MediaDB(), "Кино", "Группа крови", "4:45", "/home/ann/Музыка/Кино - Группа крови.mp3");
        AddRow(before.MediaDB(), "ABBA", "SOS", "3:5", "/home/ann/Music/sos.mp3");
        AddRow(before.MediaDB(), "", "", "0:0", "/home/ann/Music/untagged.m4a");
        QVERIFY(MediaLibraryFiles::Save(before.MediaDB(), folder));

        // Each value is written as UTF-8 followed by CRLF, the last one included; the empty artist
        // of row 2 is the bare CRLF at the end.
        QCOMPARE(FileFixture::ReadAll(folder + "MediaDB.db0"), QString("Кино\r\nABBA\r\n\r\n").toUtf8());
        // Times are written as stored, without padding, so 3:5 stays 3:5.
        QCOMPARE(FileFixture::ReadAll(folder + "MediaDB.db4"), QByteArray("4:45\r\n3:5\r\n0:0\r\n"));
        QCOMPARE(FileFixture::ReadAll(folder + "MediaDB.db6"), QByteArray("0\r\n1\r\n2\r\n"));

        TrackStore after;
        const auto result = MediaLibraryFiles::Load(after.MediaDB(), folder);
        // A clean load reports loaded, not repaired, with an empty message.
        QVERIFY(result.loaded);
        QVERIFY(!result.repaired);
        QVERIFY(result.message.isEmpty());
        QCOMPARE(after.MediaDB().rowCount(), 3);
        for (int row = 0; row < 3; ++row)
            QCOMPARE(Row(after.MediaDB(), row), Row(before.MediaDB(), row));

        // Written again unchanged, every file keeps its bytes.
        QList<QByteArray> bytes;
        // The later loop compares by index, which relies on FileNames() giving the same eight
        // names in the same order on each call.
        for (const QString &name : MediaLibraryFiles::FileNames())
            bytes << FileFixture::ReadAll(folder + name);
        QVERIFY(MediaLibraryFiles::Save(after.MediaDB(), folder));
        for (int i = 0; i < 8; ++i)
            QCOMPARE(FileFixture::ReadAll(folder + MediaLibraryFiles::FileNames().at(i)), bytes.at(i));
    }

    void noFilesGiveAnEmptyLibraryQuietly()
    {
        QTemporaryDir dir;
        TrackStore store;
        // With no files at all, Load reports nothing loaded but also no message, so a missing
        // library is not reported as damage.
        const auto result = MediaLibraryFiles::Load(store.MediaDB(), dir.path() + '/');
        QVERIFY(!result.loaded);
        QVERIFY(result.message.isEmpty());
        QCOMPARE(store.MediaDB().rowCount(), 0);
    }

    void emptyFilesAndLineBreaksOfAnyKindRead()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        // One file per column, in FileNames() order, using bare CR, bare LF, CRLF and mixtures,
        // with and without a final break; each yields three values, so the columns agree and no
        // repair is reported.
        const QList<QByteArray> files = {"a\rb\nc",         "t1\r\nt2\nt3\r\n",  "x\r\ny\r\nz\r\n",
                                         "1\n2\n3\n",       "1:0\r2:0\r3:0\r",   "128\r\n128\r\n128\r\n",
                                         "0\r\n1\r\n2\r\n", "/a\r\n/b\r\n/c\r\n"};
        for (int i = 0; i < 8; ++i)
            FileFixture::WriteAll(folder + MediaLibraryFiles::FileNames().at(i), files.at(i));
        TrackStore store;
        const auto result = MediaLibraryFiles::Load(store.MediaDB(), folder);
        QVERIFY(!result.repaired);
        QCOMPARE(store.MediaDB().column(TrackColumn::Artist), QStringList({"a", "b", "c"}));
        QCOMPARE(store.MediaDB().column(TrackColumn::Time), QStringList({"1:0", "2:0", "3:0"}));
    }

    void unequalOrMissingFilesAreRepairedWithoutLosingARow()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        // db0 has one row, db1 three, db2 is missing, db3..db6 two, db7 three file names.
        FileFixture::WriteAll(folder + "MediaDB.db0", "Only\r\n");
        FileFixture::WriteAll(folder + "MediaDB.db1", "T1\r\nT2\r\nT3\r\n");
        FileFixture::WriteAll(folder + "MediaDB.db3", "100\r\n200\r\n");
        FileFixture::WriteAll(folder + "MediaDB.db4", "1:00\r\n2:00\r\n");
        FileFixture::WriteAll(folder + "MediaDB.db5", "128\r\n");
        FileFixture::WriteAll(folder + "MediaDB.db6", "");
        FileFixture::WriteAll(folder + "MediaDB.db7", "/m/1.mp3\r\n/m/2.mp3\r\n/m/3.mp3\r\n");
        TrackStore store;
        const auto result = MediaLibraryFiles::Load(store.MediaDB(), folder);
        QVERIFY(result.loaded);
        QVERIFY(result.repaired);
        // A repair is reported through the fixed RepairedText() message.
        QCOMPARE(result.message, MediaLibraryFiles::RepairedText());
        const TrackTable &media = store.MediaDB();
        // The longest files, db1 and db7, set the row count at three; shorter or missing columns
        // are padded rather than longer ones cut.
        QCOMPARE(media.rowCount(), 3);
        // Present values stay in place; db6 is empty, so even row 0 gets the padded UID 0, and the
        // missing db2 gives an empty album.
        QCOMPARE(Row(media, 0), QStringList({"Only", "T1", "", "100", "1:00", "128", "0", "/m/1.mp3"}));
        // The padding differs by column: empty for text columns, 0 for size, bit rate and UID, and
        // 0:0 for time.
        QCOMPARE(Row(media, 2), QStringList({"", "T3", "", "0", "0:0", "0", "0", "/m/3.mp3"}));

        // Saved, the eight files agree again.
        QVERIFY(MediaLibraryFiles::Save(media, folder));
        TrackStore again;
        // After the save all eight files hold three lines, so a second load reports no repair.
        QVERIFY(!MediaLibraryFiles::Load(again.MediaDB(), folder).repaired);
        QCOMPARE(again.MediaDB().rowCount(), 3);
    }

    // A raw CRLF inside a value would split it over two lines and shift every later row of that
    // column; the expected "Two lines" shows the break becomes one space on the way through Save
    // and Load, keeping both columns at two rows.
    void aLineBreakInsideAValueKeepsTheRowsAligned()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        TrackStore store;
        AddRow(store.MediaDB(), "Two\r\nlines", "T", "1:0", "/a.mp3");
        AddRow(store.MediaDB(), "B", "T", "1:0", "/b.mp3");
        QVERIFY(MediaLibraryFiles::Save(store.MediaDB(), folder));
        TrackStore after;
        QVERIFY(!MediaLibraryFiles::Load(after.MediaDB(), folder).repaired);
        QCOMPARE(after.MediaDB().column(TrackColumn::Artist), QStringList({"Two lines", "B"}));
    }

    void aFailedSaveLeavesEveryOldFile()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        TrackStore store;
        AddRow(store.MediaDB(), "A", "T", "1:0", "/a.mp3");
        QVERIFY(MediaLibraryFiles::Save(store.MediaDB(), folder));
        // db5 cannot be replaced: a folder stands in its place.
        QVERIFY(QFile::remove(folder + "MediaDB.db5"));
        // A directory with the file's name blocks writing db5, while db0 to db4 stay writable.
        QVERIFY(QDir(folder).mkdir("MediaDB.db5"));
        const QByteArray oldArtists = FileFixture::ReadAll(folder + "MediaDB.db0");
        AddRow(store.MediaDB(), "B", "T", "1:0", "/b.mp3");
        QString error;
        // Save must fail and fill the error text.
        QVERIFY(!MediaLibraryFiles::Save(store.MediaDB(), folder, &error));
        QVERIFY(!error.isEmpty());
        // db0 comes before db5, yet it still holds the old single row, so no file is replaced
        // until every file has been written.
        QCOMPARE(FileFixture::ReadAll(folder + "MediaDB.db0"), oldArtists);
        // QDir::Hidden also lists dot-files, so a leftover hidden temporary file would push the
        // count above seven; db5 is now a directory and is not counted.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 7); // no temporary files left
    }
};

BRINDLE_TEST(MediaLibraryFilesTest)
#include "MediaLibraryFilesTest.moc"
