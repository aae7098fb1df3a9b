// The question "Convert selected..." asks before it replaces the user's own files: how many
// source files it counts, and its text.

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
};

BRINDLE_TEST(ReplaceQuestionTest)
#include "ReplaceQuestionTest.moc"
