// The rule of upload folders, and brindle-db build's --upload-path, which follows it: the
// location a built database gives a computer file, or exit status 2 and nothing written.

#include "common/FileFixture.h"
#include "common/TestRegistry.h"

#include "i18n/MessageTexts.h"
#include "phonedb/DatabaseReader.h"
#include "platform/UploadPathRule.h"
#include "trackstore/TrackStore.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class UploadPathRuleTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // Accepted values come back with backslashes, one leading and one trailing. Refused values
    // give an empty path and a problem that quotes the folder name at fault.
    void uploadPaths_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("normalised");  // empty when refused
        QTest::addColumn<QString>("refusedName"); // the folder name the refusal names
        QTest::newRow("the default") << "\\mobile\\audio\\"
                                     << "\\mobile\\audio\\"
                                     << "";
        QTest::newRow("slashes") << "/music/"
                                 << "\\music\\"
                                 << "";
        QTest::newRow("no separators") << "music"
                                       << "\\music\\"
                                       << "";
        QTest::newRow("doubled and mixed") << "\\\\mobile//audio/\\"
                                           << "\\mobile\\audio\\"
                                           << "";
        QTest::newRow("Cyrillic, blanks inside") << "Музыка/Новые песни"
                                                 << "\\Музыка\\Новые песни\\"
                                                 << "";
        // Both an empty value and a lone separator give the root, "\".
        QTest::newRow("empty is the root") << ""
                                           << "\\"
                                           << "";
        QTest::newRow("the root") << "/"
                                  << "\\"
                                  << "";
        QTest::newRow("parents") << "\\..\\..\\esc\\"
                                 << ""
                                 << "..";
        QTest::newRow("a dot inside") << "\\mobile\\.\\audio"
                                      << ""
                                      << ".";
        QTest::newRow("parent at the end") << "music/.."
                                           << ""
                                           << "..";
        // A drive letter is refused as a folder name, and the refusal names "E:".
        QTest::newRow("drive form") << "E:\\music\\"
                                    << ""
                                    << "E:";
        QTest::newRow("star") << "\\mu*sic\\"
                              << ""
                              << "mu*sic";
        QTest::newRow("control character") << "\\a\tb\\"
                                           << ""
                                           << "a\tb";
        QTest::newRow("ends in a dot") << "\\music.\\audio"
                                       << ""
                                       << "music.";
        QTest::newRow("ends in a blank") << "\\music \\"
                                         << ""
                                         << "music ";
        // A single folder name of 256 characters is refused, and the whole name is quoted.
        QTest::newRow("too long") << "\\" + QString(256, u'x') << "" << QString(256, u'x');
    }

    // One case, the rule and the command line alike.
    void uploadPaths()
    {
        QFETCH(QString, value);
        QFETCH(QString, normalised);
        QFETCH(QString, refusedName);

        const UploadPathRule::Result result = UploadPathRule::Check(value);
        QCOMPARE(result.path, normalised);
        // ok() must agree with the table: accepted exactly when the expected normalised path is
        // non-empty.
        QCOMPARE(result.ok(), !normalised.isEmpty());
        if (!result.ok())
            QVERIFY2(result.problem.contains(u'"' + refusedName + u'"'), qPrintable(result.problem));

        const QString tracks = dir_.filePath("tracks.tsv");
        // One track with the header columns the build reads; only its FileName's base name matters
        // below.
        FileFixture::WriteAll(tracks, "Artist\tTitle\tAlbum\tTime\tSize\tFileName\tBitRate\n"
                                      "A\tT\tL\t3:00\t1000\t/home/ann/a.mp3\t128\n");
        const QString out = dir_.filePath("iTunesDB");
        // Removing the output first keeps a database from an earlier row from satisfying the check
        // that a refusal writes nothing.
        QFile::remove(out);
        QProcess process;
        // The path comes from BRINDLE_BIN_DIR; if the variable is unset, the program looked for is
        // "/brindle-db".
        process.start(qEnvironmentVariable("BRINDLE_BIN_DIR") + "/brindle-db",
                      {"build", "--drive", "E", "--upload-path", value, "--tracks", tracks, "-o", out});
        QVERIFY(process.waitForFinished(30000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        if (!result.ok()) {
            QCOMPARE(process.exitCode(), 2);
            // Standard error must be exactly the program prefix plus the message built from the
            // raw value and the rule's problem text, ignoring surrounding whitespace.
            QCOMPARE(err.trimmed(), "brindle-db: " + MsgWith(u"db_build_bad_upload_path", {value, result.problem}));
            QVERIFY(!QFile::exists(out));
            return;
        }
        QCOMPARE(err, QString());
        QCOMPARE(process.exitCode(), 0);
        TrackStore store;
        QVERIFY(iTunesDB::ReadDatabase(out, store, u'E').ok());
        // The stored location is drive, normalised folder and base name. For example, "/music/"
        // gives "E:\music\a.mp3".
        QCOMPARE(store.TempStringHolder().value(TrackColumn::FileName, 0), "E:" + normalised + "a.mp3");
    }
};

BRINDLE_TEST(UploadPathRuleTest)
#include "UploadPathRuleTest.moc"
