// What an update will write to the card, as the space check counts it.

#include "common/TestRegistry.h"

#include "trackstore/TrackStore.h"
#include "transfer/RequiredBytes.h"

#include <QTest>

namespace {

void Add(TrackStore &store, const QString &file, const QString &time, const QString &size, const QString &bitRate)
{
    store.AppendTrack(store.TrackListHolder(), {{TrackColumn::FileName, file},
                                                {TrackColumn::Time, time},
                                                {TrackColumn::Size, size},
                                                {TrackColumn::BitRate, bitRate}});
}

} // namespace

class RequiredBytesTest : public QObject
{
    Q_OBJECT

private slots:
    // 4:05 at 256 kbps with MaxBitrate 128 counts 128 / 8 * 245 * 1024 bytes.
    void convertedRowsCountAtMaxBitrate()
    {
        TrackStore store;
        Add(store, "/pc/a.mp3", "4:05", "7840000", "256");
        QCOMPARE(RequiredBytes(store.TrackListHolder(), u'E', true, "128").bytes, qint64(4014080));
        QCOMPARE(RequiredBytes(store.TrackListHolder(), u'E', false, "128").bytes, qint64(7840000));
    }

    void rowsOnThePhoneCountNothing()
    {
        TrackStore store;
        Add(store, "e:\\mobile\\audio\\a.mp3", "4:05", "1000", "128");
        Add(store, "/pc/b.mp3", "1:00", "2000", "128");
        QCOMPARE(RequiredBytes(store.TrackListHolder(), u'E', true, "128").bytes, qint64(2000));
    }

    // A row whose Time or BitRate is not a number is counted by its Size and named; the others
    // are counted as usual.
    void badNumbersAreCountedBySize()
    {
        TrackStore store;
        Add(store, "/pc/bad time.mp3", "--", "1000", "320");
        Add(store, "/pc/bad rate.mp3", "1:00", "2000", "");
        Add(store, "/pc/good.mp3", "0:10", "3000", "256");
        const RequiredSpace space = RequiredBytes(store.TrackListHolder(), u'E', true, "128");
        QCOMPARE(space.bytes, qint64(1000 + 2000 + 16 * 10 * 1024));
        QCOMPARE(space.countedBySize, QStringList({"bad time.mp3", "bad rate.mp3"}));
    }
};

BRINDLE_TEST(RequiredBytesTest)
#include "RequiredBytesTest.moc"
