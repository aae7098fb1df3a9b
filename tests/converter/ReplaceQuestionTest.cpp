// The question "Convert selected..." asks before it replaces the user's own files: how many
// source files it counts, and its text.

#include "common/AudioFixture.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"

#include "converter/ReplaceQuestion.h"

#include <QTemporaryDir>
#include <QTest>

class ReplaceQuestionTest : public QObject
{
    Q_OBJECT

private slots:
    // Each existing source file counts once, however many rows name it; a missing one does not
    // count, and with "Replace source files" off nothing is asked.
    void countsTheFilesThatWouldBeReplaced_data()
    {
        QTest::addColumn<QStringList>("rowFiles");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("text");
        QTest::newRow("one file") << QStringList{"a.mp3"} << true
                                  << "1 source file will be replaced by its converted copy; the original is lost for "
                                     "good. Convert and replace?";
        QTest::newRow("a missing file and a repeated row")
            << QStringList{"a.mp3", "gone.mp3", "b.mp3", "a.mp3"} << true
            << "2 source files will be replaced by their converted copies; the originals are lost for good. Convert "
               "and replace?";
        QTest::newRow("replace off") << QStringList{"a.mp3", "b.mp3"} << false << QString();
        QTest::newRow("only missing files") << QStringList{"gone.mp3"} << true << QString();
    }

    void countsTheFilesThatWouldBeReplaced()
    {
        QFETCH(QStringList, rowFiles);
        QFETCH(bool, replace);
        QFETCH(QString, text);
        QTemporaryDir pc;
        FileFixture::WriteAll(pc.filePath("a.mp3"), "a");
        FileFixture::WriteAll(pc.filePath("b.mp3"), "b");
        std::vector<SelectedRow> rows;
        for (const QString &name : rowFiles) {
            SelectedRow row;
            row.fileName = pc.filePath(name);
            rows.push_back(row);
        }
        ConvertSelectedSettings settings;
        settings.replaceSource = replace;
        const ReplaceQuestion question = ReplaceQuestion::Of(rows, settings);
        QCOMPARE(question.needed(), !text.isEmpty());
        QCOMPARE(question.text(), text);
    }

    // Replacing a lossless file with an MP3 or AAC file loses quality for good: the question says
    // how many of the sources are lossless, by what they hold (a WAV named ".mp3" counts, an MP3
    // named ".flac" does not).
    void namesTheLosslessSources()
    {
        QTemporaryDir pc;
        QVERIFY(AudioFixture::WriteWav(pc.filePath("a.wav"), 1));
        QVERIFY(AudioFixture::WriteWav(pc.filePath("b.mp3"), 1));
        QVERIFY(AudioFixture::MakeWithFfmpeg(pc.filePath("c.flac"), 1, {"-c:a", "flac"}));
        QVERIFY(AudioFixture::MakeMp3(pc.filePath("a.wav"), pc.filePath("d.flac"), {"-b", "128"}));
        std::vector<SelectedRow> rows;
        for (const char *name : {"a.wav", "b.mp3", "c.flac", "d.flac"}) {
            SelectedRow row;
            row.fileName = pc.filePath(name);
            rows.push_back(row);
        }
        ConvertSelectedSettings settings;
        settings.replaceSource = true;
        const ReplaceQuestion question = ReplaceQuestion::Of(rows, settings);
        QCOMPARE(question.losslessFiles(), 3);
        QCOMPARE(question.text(),
                 QString("4 source files will be replaced by their converted copies; the originals are "
                         "lost for good. 3 of them are lossless (FLAC, WAV, AIFF or Apple Lossless): "
                         "replacing them with compressed files loses quality for good. Convert and "
                         "replace?"));
    }
};

BRINDLE_TEST(ReplaceQuestionTest)
#include "ReplaceQuestionTest.moc"
