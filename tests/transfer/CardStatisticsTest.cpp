// The statistics of the card and the tracklist, and their read-out texts.

#include "common/TestRegistry.h"

#include "trackstore/TrackStore.h"
#include "transfer/CardStatistics.h"
#include "transfer/RequiredBytes.h"

#include <QLocale>
#include <QTest>

namespace {

// One tracklist row from "Time|BitRate|Size|FileName".
void AddRow(TrackStore &store, const QString &row)
{
    // Each row must have four '|'-separated fields, because `at(3)` is read without a check.
    const QStringList v = row.split(u'|');
    store.AppendTrack(store.TrackListHolder(), {{TrackColumn::Time, v.at(0)},
                                                {TrackColumn::BitRate, v.at(1)},
                                                {TrackColumn::Size, v.at(2)},
                                                {TrackColumn::FileName, v.at(3)}});
}

// The source ignores the letter it is asked about and reports the same total and free bytes for
// every drive.
DriveFiguresSource Card(qint64 total, qint64 free)
{
    return [total, free](QChar) { return DriveFigures{total, free}; };
}

// Fixes the thousands separator to a comma, as in "3,200 KB", whatever the locale of the machine
// running the test.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

} // namespace

class CardStatisticsTest : public QObject
{
    Q_OBJECT

private slots:
    void measuresTheDrive_data()
    {
        QTest::addColumn<QChar>("drive");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("free");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("driveText");
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("freeText");
        // The enum values are stored as ints because the "state" column is declared as int and
        // compared with `QTEST`.
        const int measured = int(CardStatistics::Drive::Measured);
        const int notReachable = int(CardStatistics::Drive::NotReachable);
        // Total 1048576000 / 1024 = 1024000 kb and free 262144000 / 1024 = 256000 kb. Used is
        // 1024000 − 256000 = 768000, and 768000 / 1024000 gives 75%.
        QTest::newRow("a quarter free") << QChar(u'E') << qint64(1048576000) << qint64(262144000) << measured
                                        << "E:" << qint64(1024000) << qint64(768000) << "75%"
                                        << "256000 kb";
        // The letter is upper-cased for the "E:" text.
        QTest::newRow("a letter chosen in lower case") << QChar(u'e') << qint64(1048576000) << qint64(262144000)
                                                       << measured << "E:" << qint64(1024000) << qint64(768000) << "75%"
                                                       << "256000 kb";
        // The total of 11263 bytes gives 10 kb and the free 2047 bytes give 1 kb, because the
        // remainders are dropped. Used is taken from these truncated figures: 10 − 1 = 9 kb, which
        // is 90%.
        QTest::newRow("fractions of a kb are dropped") << QChar(u'E') << qint64(10 * 1024 + 1023) << qint64(2047)
                                                       << measured << "E:" << qint64(10) << qint64(9) << "90%"
                                                       << "1 kb";
        // A source that answers -1 marks the drive as not reachable, and every figure and text
        // falls back to zero.
        QTest::newRow("cannot be measured")
            << QChar(u'E') << qint64(-1) << qint64(-1) << notReachable << "E:" << qint64(0) << qint64(0) << "0%"
            << "0 kb";
        // A total of zero is treated the same as a drive that cannot be measured.
        QTest::newRow("reports 0 bytes") << QChar(u'E') << qint64(0) << qint64(0) << notReachable << "E:" << qint64(0)
                                         << qint64(0) << "0%"
                                         << "0 kb";
        // A null letter gives an empty drive text and no measurement, even though the source would
        // report figures.
        QTest::newRow("no drive chosen") << QChar() << qint64(1048576000) << qint64(262144000) << notReachable << ""
                                         << qint64(0) << qint64(0) << "0%"
                                         << "0 kb";
    }

    void measuresTheDrive()
    {
        QFETCH(QChar, drive);
        QFETCH(qint64, total);
        QFETCH(qint64, free);
        TrackStore store;
        // An empty tracklist and default settings, so only the drive figures are under test.
        const CardStatistics stats = ComputeStatistics(store.TrackListHolder(), drive, {}, Card(total, free));
        QTEST(int(stats.drive), "state");
        QTEST(stats.driveText, "driveText");
        QTEST(stats.totalKb, "maximum");
        QTEST(stats.usedKb, "position");
        QTEST(UsedPercentText(UsedPercent(stats.usedKb, stats.totalKb)), "percent");
        QTEST(FreeSpaceText(stats.freeKb), "freeText");
    }

    void floppyLettersAreNeverMeasured()
    {
        TrackStore store;
        bool asked = false;
        const auto space = [&asked](QChar) {
            asked = true;
            return DriveFigures{100 * 1024, 50 * 1024};
        };
        const CardStatistics stats = ComputeStatistics(store.TrackListHolder(), u'A', {}, space);
        // Letter 'A' is marked Skipped without calling the source, though its "A:" text is still
        // filled in.
        QCOMPARE(stats.drive, CardStatistics::Drive::Skipped);
        QCOMPARE(stats.driveText, QStringLiteral("A:"));
        QVERIFY(!asked);
    }

    void countsTheTracklist_data()
    {
        QTest::addColumn<QStringList>("rows"); // Time|BitRate|Size|FileName
        QTest::addColumn<bool>("autoEncode");
        QTest::addColumn<QString>("maxBitrate");
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("allFiles");
        QTest::addColumn<QString>("needed");
        QTest::addColumn<int>("uncounted");
        QTest::addColumn<int>("bySize");
        // 3:20 is 200 s at 320 kbit/s, and its 8192000 bytes come to 8,000 KB.
        const QString pcRow = "3:20|320|8192000|/music/a.mp3";
        QTest::newRow("empty tracklist") << QStringList() << true << "128" << 0 << "00:00:00"
                                         << "0 KB"
                                         << "0 KB" << 0 << 0;
        // 320 is above the 128 limit, so the row is estimated at 128 kbit/s for 200 s: 16 KB per
        // second × 200 gives 3,200 KB, both in all files and in the needed space.
        QTest::newRow("PC row above the limit, auto encode on")
            << QStringList{pcRow} << true << "128" << 1 << "00:03:20"
            << "3,200 KB"
            << "3,200 KB" << 0 << 0;
        // Without automatic conversion the row keeps its Size: 8192000 / 1024 = 8,000 KB.
        QTest::newRow("PC row above the limit, auto encode off")
            << QStringList{pcRow} << false << "128" << 1 << "00:03:20"
            << "8,000 KB"
            << "8,000 KB" << 0 << 0;
        // A bit rate equal to the limit is not converted, so the file counts at its own size.
        QTest::newRow("PC row at the limit keeps its size")
            << QStringList{"3:20|128|8192000|C:\\music\\a.mp3"} << true << "128" << 1 << "00:03:20"
            << "8,000 KB"
            << "8,000 KB" << 0 << 0;
        // A row on the lower-case e: drive is already on the card. It counts toward all files but
        // adds nothing to the needed space.
        QTest::newRow("phone row counts only in all files, whatever its bit rate")
            << QStringList{"3:20|320|8192000|e:\\mobile\\audio\\a.mp3"} << true << "128" << 1 << "00:03:20"
            << "8,000 KB"
            << "0 KB" << 0 << 0;
        // 40 s + 85 s + 3540 s = 3665 s, which is 01:01:05. Each 1024-byte row adds 1 KB to all
        // files, and rows on E: need no space.
        QTest::newRow("durations add up past an hour")
            << QStringList{"0:40|128|1024|E:\\a.mp3", "1:25|128|1024|E:\\b.mp3", "59:00|128|1024|E:\\c.mp3"} << true
            << "128" << 3 << "01:01:05"
            << "3 KB"
            << "0 KB" << 0 << 0;
        // A row to convert without a play time, or without a bit rate to compare, counts by its Size,
        // as the update's space check counts it.
        QTest::newRow("rows with values that are no numbers")
            << QStringList{"abc|320|2048|/music/a.mp3", "1:00|x|3072|/music/b.mp3", "1:00|128|big|/music/c.mp3",
                           "2:00|128|1024|/music/d.mp3", "x:y|128|1024|E:\\e.mp3"}
            << true << "128" << 5 << "00:04:00"
            << "7 KB"
            << "6 KB" << 3 << 2;
        // The E: row's bit rate "x" is never read, so it counts 1 KB. The PC row's bad Size is
        // never read because it is converted: 60 s × 16 KB = 960 KB. That gives 961 KB in all and
        // 960 needed.
        QTest::newRow("values a row does not use are not checked")
            << QStringList{"1:00|x|1024|E:\\a.mp3", "1:00|320|x|/music/b.mp3"} << true << "128" << 2 << "00:02:00"
            << "961 KB"
            << "960 KB" << 0 << 0;
    }

    void countsTheTracklist()
    {
        QFETCH(QStringList, rows);
        QFETCH(bool, autoEncode);
        QFETCH(QString, maxBitrate);
        TrackStore store;
        for (const QString &row : rows)
            AddRow(store, row);
        const CardStatistics stats =
            ComputeStatistics(store.TrackListHolder(), u'E', {autoEncode, maxBitrate}, Card(1024 * 1024, 1024));
        QVERIFY(stats.estimatesMade);
        QTEST(stats.trackCount, "files");
        QTEST(DurationText(stats.totalSeconds), "duration");
        QTEST(EstimateText(stats.allFilesBytes, kEnglish), "allFiles");
        QTEST(EstimateText(stats.neededBytes, kEnglish), "needed");
        QTEST(stats.uncountedRows, "uncounted");
        QTEST(stats.countedBySizeRows, "bySize");
        // The needed space is the update's own space check.
        QCOMPARE(qRound64(stats.neededBytes),
                 RequiredBytes(store.TrackListHolder(), u'E', autoEncode, maxBitrate).bytes);
    }

    // "fast" is no number. Converting rows cannot be estimated then, but the count, the 200 s play
    // time and the drive measurement are still made.
    void aLimitThatIsNoNumberStopsOnlyTheEstimates()
    {
        TrackStore store;
        AddRow(store, "3:20|320|8192000|/music/a.mp3");
        const CardStatistics stats = ComputeStatistics(store.TrackListHolder(), u'E', {true, "fast"}, Card(2048, 1024));
        QVERIFY(!stats.estimatesMade);
        QCOMPARE(stats.trackCount, 1);
        QCOMPARE(stats.totalSeconds, 200);
        QCOMPARE(stats.drive, CardStatistics::Drive::Measured);
        // Without automatic conversion the limit is never needed.
        QVERIFY(ComputeStatistics(store.TrackListHolder(), u'E', {false, "fast"}, Card(2048, 1024)).estimatesMade);
    }

    void roundsHalvesToEven_data()
    {
        QTest::addColumn<qint64>("used");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("percent");
        // 1/8 is exactly 12.5, which rounds to the even 12, while 3/8 = 37.5 rounds up to 38.
        QTest::newRow("12.5 down") << qint64(1) << qint64(8) << 12;
        QTest::newRow("37.5 up") << qint64(3) << qint64(8) << 38;
        QTest::newRow("just above a half") << qint64(1001) << qint64(8000) << 13;
        QTest::newRow("full") << qint64(5) << qint64(5) << 100;
        // 3 × 1024³ = 3221225472 is beyond the 32-bit int range, so the percent must be computed
        // in 64 bits.
        QTest::newRow("a card of several terabytes")
            << qint64(3) * 1024 * 1024 * 1024 << qint64(4) * 1024 * 1024 * 1024 << 75;
    }

    void roundsHalvesToEven()
    {
        QFETCH(qint64, used);
        QFETCH(qint64, total);
        QTEST(UsedPercent(used, total), "percent");
    }

    void writesLongDurationsWithAllTheirHours()
    {
        // Hours are not wrapped at 24 and grow past two digits, though they are still padded to at
        // least two, as in "01".
        QCOMPARE(DurationText(123 * 3600 + 5), QStringLiteral("123:00:05"));
        QCOMPARE(DurationText(3723), QStringLiteral("01:02:03"));
    }
};

BRINDLE_TEST(CardStatisticsTest)
#include "CardStatisticsTest.moc"
