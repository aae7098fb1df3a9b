// The check that a converted file is whole before it replaces its source or reaches the card, on
// real lame and brindle-aacp output of a 10-second tone, whole and cut short.

#include "common/AudioFixture.h"
#include "common/TestRegistry.h"

#include "converter/ConvertedFileCheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Cuts the file at `path` to `percent` percent of its bytes.
bool CutTo(const QString &path, int percent)
{
    QFile file(path);
    return file.resize(file.size() * percent / 100);
}

} // namespace

class ConvertedFileCheckTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QString wav_;
    IntakeSettings aacInfo_;

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        wav_ = dir_.filePath("tone.wav");
        QVERIFY(AudioFixture::WriteWav(wav_, 10.0));
        aacInfo_.aacd = AudioFixture::Tool("brindle-aacd");
    }

    // An MP3 with a Xing/Info header must hold the bytes the header claims (TagLib reads the
    // header's play time, so a cut file still reads as 10 s); without one, its frames must play
    // within max(2 s, 2 %) of the source. Tags at either end do not count as sound.
    void mp3Files_data()
    {
        QTest::addColumn<QStringList>("lameOptions");
        QTest::addColumn<int>("keepPercent");
        QTest::addColumn<int>("sourceSeconds");
        QTest::addColumn<QString>("reason"); // the start of the refusal; empty: accepted
        const QStringList cbr = {"-b", "128"};
        const QStringList tagged = cbr + QStringList{"--tt", "Song", "--ta", "Band", "--add-id3v2"};
        const QString cut = "The new file is cut short: it holds ";
        QTest::newRow("Info header, whole") << cbr << 100 << 10 << "";
        QTest::newRow("Info header, cut to 20 KB") << cbr << 12 << 10 << cut;
        QTest::newRow("Info header, one block short") << cbr << 99 << 10 << cut;
        QTest::newRow("tags at both ends, whole") << tagged << 100 << 10 << "";
        QTest::newRow("tags at both ends, cut") << tagged << 60 << 10 << cut;
        QTest::newRow("VBR, whole") << QStringList{"-V", "4"} << 100 << 10 << "";
        QTest::newRow("VBR, cut") << QStringList{"-V", "4"} << 50 << 10 << cut;
        QTest::newRow("no header, whole") << QStringList{"-t"} + cbr << 100 << 10 << "";
        QTest::newRow("no header, a little short") << QStringList{"-t"} + cbr << 90 << 10 << "";
        QTest::newRow("no header, cut to a third") << QStringList{"-t"} + cbr << 33 << 10 << "The new file plays 3.";
        QTest::newRow("whole, but half its source")
            << cbr << 100 << 20 << "The new file plays 10.0 s, its source 20.0 s.";
        QTest::newRow("no header, source unknown") << QStringList{"-t"} + cbr << 33 << -1 << "";
    }
    void mp3Files()
    {
        QFETCH(QStringList, lameOptions);
        QFETCH(int, keepPercent);
        QFETCH(int, sourceSeconds);
        QFETCH(QString, reason);
        const QString mp3 = dir_.filePath("new.mp3");
        QFile::remove(mp3);
        QString error;
        QVERIFY2(AudioFixture::MakeMp3(wav_, mp3, lameOptions, &error), qPrintable(error));
        QVERIFY(CutTo(mp3, keepPercent));
        const std::optional<qint64> source =
            sourceSeconds < 0 ? std::nullopt : std::optional<qint64>(qint64(sourceSeconds) * 1000);
        const QString refusal = CheckConvertedFile(mp3, false, source, aacInfo_);
        if (reason.isEmpty())
            QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        else
            QVERIFY2(refusal.startsWith(reason), qPrintable(refusal));
    }

    // An M4A file: the decoder's play time; cut short, the decoder finds no play time at all.
    void aacFiles()
    {
        const QString m4a = dir_.filePath("new.m4a");
        QString error;
        QVERIFY2(AudioFixture::MakeM4a(wav_, m4a, {"-cbr", "96"}, &error), qPrintable(error));
        qint64 seconds = -1;
        QCOMPARE(CheckConvertedFile(m4a, true, 10000, aacInfo_, &seconds), QString());
        QCOMPARE(seconds, qint64(10));
        QVERIFY(
            CheckConvertedFile(m4a, true, 30000, aacInfo_).startsWith("The new file plays 10.0 s, its source 30.0 s."));
        QVERIFY(CutTo(m4a, 60));
        QVERIFY(CheckConvertedFile(m4a, true, 10000, aacInfo_).startsWith("The new file cannot be read: "));
    }

    // The source's play time comes from its file by the same readers; a file they cannot read
    // gives the row's Time, and a Time that is no play time gives none.
    void sourcePlayTime()
    {
        const QString mp3 = dir_.filePath("source.mp3");
        const QString m4a = dir_.filePath("source.m4a");
        QVERIFY(AudioFixture::MakeMp3(wav_, mp3, {"-b", "128"}));
        QVERIFY(AudioFixture::MakeM4a(wav_, m4a, {"-cbr", "96"}));
        const std::optional<qint64> fromMp3 = SourcePlayMilliseconds(mp3, "3:05", aacInfo_);
        QVERIFY(fromMp3 && std::abs(*fromMp3 - 10000) < 100);
        QCOMPARE(SourcePlayMilliseconds(m4a, "3:05", aacInfo_), std::optional<qint64>(10000));
        QCOMPARE(SourcePlayMilliseconds(dir_.filePath("missing.mp3"), "3:05", aacInfo_), std::optional<qint64>(185000));
        QCOMPARE(SourcePlayMilliseconds(dir_.filePath("missing.m4a"), "x:y", aacInfo_), std::nullopt);
    }
};

BRINDLE_TEST(ConvertedFileCheckTest)
#include "ConvertedFileCheckTest.moc"
