// The console lines of LAME as the conversion runs collect them, and the progress read from them.

#include "common/TestRegistry.h"

#include "converter/ConversionSteps.h"
#include "converter/RedirectList.h"

#include <QTest>

class RedirectListTest : public QObject
{
    Q_OBJECT

private slots:
    // feed() takes the output in chunks cut anywhere; of the three progress texts only the 13% one
    // and the unfinished '  192/7' remain after the two header lines, which makes four lines in
    // all.
    void carriageReturnsReplaceTheLine()
    {
        RedirectList list;
        list.feed("LAME 3.100\nEncoding a.wav\r\n    0/767   ( 0%)|    0:00/");
        list.feed("    0:00|\r   96/767   (13%)|    0:00/    0:00|\r  192/7");
        QCOMPARE(list.lines().size(), 4);
        QCOMPARE(list.lines().at(1), QStringLiteral("Encoding a.wav"));
        QCOMPARE(list.lines().last(), QStringLiteral("  192/7"));
        QCOMPARE(EncoderProgress(list.lines()), 13); // the newest full progress line
    }

    void progressOfTheNewestLine_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("percent");
        // -1 means there is no progress line at all; a line with a slash and '(..%)|' but no
        // number there gives 0, and the newest such line wins even when other lines follow it.
        QTest::newRow("none") << QStringList{"LAME 3.100", "Encoding"} << -1;
        QTest::newRow("newest wins") << QStringList{"  1/9 ( 5%)| x", "  5/9 (55%)| x", "done"} << 55;
        QTest::newRow("not a number") << QStringList{"  1/9 (ab%)| x"} << 0;
        QTest::newRow("no slash is no progress line") << QStringList{" (40%)| x"} << -1;
    }

    void progressOfTheNewestLine()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, percent);
        QCOMPARE(EncoderProgress(lines), percent);
    }

    // Two minutes plus four times the play time; without one, the size stands for it.
    void timeLimitFollowsThePlayTime()
    {
        ConversionSource source;
        source.playSeconds = 245;
        // 245 seconds of play: 120 + 4 × 245 = 1100 seconds.
        QCOMPARE(ConversionSteps::TimeLimit(source), std::chrono::milliseconds((120 + 980) * 1000));
        source.playSeconds = 0;
        source.size = 8000 * 600;
        // With no play time, 4,800,000 bytes count as 600 seconds, at 8000 bytes a second: 120 + 4
        // × 600 = 2520 seconds.
        QCOMPARE(ConversionSteps::TimeLimit(source), std::chrono::milliseconds((120 + 2400) * 1000));
        QCOMPARE(ConversionSteps::AacBitRate(1024 * 100, 0), qint64(0));
        // Zero seconds gives 0; 1,024,000 bytes × 8 / 100 seconds / 1024 = 80.
        QCOMPARE(ConversionSteps::AacBitRate(1024 * 1000, 100), qint64(80));
    }
};

BRINDLE_TEST(RedirectListTest)
#include "RedirectListTest.moc"
