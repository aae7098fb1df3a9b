// Files that claim far more than they hold: a database announcing 2^31 tracks or records longer
// than the file, a Play Counts file of 2 GB. Each is read or refused with a clear message while
// the memory held stays small, since no count or length from a file sizes an allocation before
// the bytes are there.

#include "PhoneDbFixture.h"
#include "common/DatabaseFixture.h"
#include "common/MemoryFixture.h"
#include "common/TestRegistry.h"

#include "phonedb/DatabaseReader.h"
#include "phonedb/PlayCounts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace PhoneDbFixture;

namespace {

constexpr qint64 kMemoryBound = 16 << 20;

// Sets the big-endian value at `offset` of the first record tagged `tag` (as stored, "tihm").
QByteArray WithClaim(QByteArray bytes, const QByteArray &tag, int offset, quint32 value)
{
    for (const DatabaseFixture::Record &record : DatabaseFixture::Walk(bytes)) {
        if (record.tag == tag) {
            Put32(bytes, record.offset + offset, value);
            return bytes;
        }
    }
    return {};
}

QString PeakText()
{
    return QStringLiteral("peak grew by %1 bytes").arg(MemoryFixture::PeakGrowth());
}

} // namespace

class HostileInputTest : public QObject
{
    Q_OBJECT

private slots:
    void databaseClaimsAreNotTrusted_data()
    {
        TrackStore store;
        for (int n = 0; n < 3; ++n)
            AddRow(store, NumberedRow(n));
        SetPlaylists(store, {{"All Music", "0,1,2"}, {"Road", "2,0"}});
        const QByteArray db = Build(store);

        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error"); // a part of the error; empty: the read goes through
        QTest::addColumn<int>("tracks");
        QTest::newRow("2^31 tracks in the track list") << WithClaim(db, "tlhm", 8, 0x80000000u) << QString() << 3;
        QTest::newRow("2^31 items in a playlist") << WithClaim(db, "pyhm", 16, 0x80000000u) << QString() << 3;
        QTest::newRow("a track record of 2 GB") << WithClaim(db, "tihm", 8, 0x7FFFFFFFu) << QString() << 3;
        QTest::newRow("a track header of 4 GB") << WithClaim(db, "tihm", 4, 0xFFFFFFFFu) << QString() << 3;
        QTest::newRow("a section of 4 GB") << WithClaim(db, "dshm", 8, 0xFFFFFFFFu) << QString() << 3;
        QTest::newRow("a database of 4 GB") << WithClaim(db, "dbhm", 8, 0xFFFFFFFFu) << "is cut short" << 3;
        QTest::newRow("a string length past the end")
            << WithClaim(db, "dohm", 28, 0x0000FFFFu).left(db.indexOf("dohm") + 1000) << "runs past the end" << 0;
    }

    void databaseClaimsAreNotTrusted()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QFETCH(int, tracks);
        QVERIFY(!bytes.isEmpty());
        QTemporaryDir dir;
        FileFixture::WriteAll(dir.filePath("iTunesDB"), bytes);
        const bool measured = MemoryFixture::StartPeak();
        TrackStore store;
        const iTunesDB::DatabaseReadResult read = iTunesDB::ReadDatabase(dir.filePath("iTunesDB"), store, u'E');
        if (measured)
            QVERIFY2(MemoryFixture::PeakGrowth() < kMemoryBound, qPrintable(PeakText()));
        QVERIFY2(error.isEmpty() ? read.ok() : read.error.contains(error), qPrintable(read.error));
        QCOMPARE(store.TempStringHolder().rowCount(), tracks);
    }

    // Play Counts files of 2 GB (sparse): entries a gigabyte apart are found, and a header that
    // announces 2^31 entries gives one count per track; neither reads the file whole.
    void hugePlayCountsFilesAreReadInPlace_data()
    {
        QTest::addColumn<quint32>("entryLength");
        QTest::addColumn<quint32>("declared");
        QTest::addColumn<int>("tracks");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("present");
        QTest::newRow("entries 1 GB apart") << 0x40000000u << 3u << 3 << QStringList{"5", "9", "0"} << 2;
        QTest::newRow("2^31 entries") << 16u << 0x80000000u << 3 << QStringList{"5", "0", "0"} << 3;
    }

    void hugePlayCountsFilesAreReadInPlace()
    {
        QFETCH(quint32, entryLength);
        QFETCH(quint32, declared);
        QFETCH(int, tracks);
        QFETCH(QStringList, expected);
        QFETCH(int, present);
        QTemporaryDir dir;
        const QString path = dir.filePath("Play Counts");
        FileFixture::WriteAll(path, PlayCountsFile(entryLength, declared, {}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(qint64(2) << 30));
        for (const auto &[offset, count] : {std::pair<qint64, quint32>{96, 5}, {96 + qint64(entryLength), 9}}) {
            QByteArray entry(4, '\0');
            Put32(entry, 0, count);
            QVERIFY(file.seek(offset) && file.write(entry) == 4);
        }
        file.close();
        if (entryLength == 16)
            expected[1] = "9";

        const bool measured = MemoryFixture::StartPeak();
        QStringList counts;
        qsizetype found = 0;
        QCOMPARE(ReadPlayCounts(path, counts, tracks, &found), QString());
        if (measured)
            QVERIFY2(MemoryFixture::PeakGrowth() < kMemoryBound, qPrintable(PeakText()));
        QCOMPARE(counts, expected);
        QCOMPARE(found, qsizetype(present));
    }
};

BRINDLE_TEST(HostileInputTest)
#include "HostileInputTest.moc"
