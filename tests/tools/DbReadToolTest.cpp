// brindle-db read, run as a program on databases that brindle-db build wrote.

#include "common/TestRegistry.h"
#include "phonedb/PhoneDbFixture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString Tool()
{
    return qEnvironmentVariable("BRINDLE_BIN_DIR") + "/brindle-db";
}

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run RunTool(const QStringList &arguments)
{
    QProcess process;
    // No subcommand is added here; each caller names read or build itself.
    process.start(Tool(), arguments);
    process.waitForFinished(30000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // False when the file cannot be opened or fewer bytes than given were written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The header build reads, in the tool's own column order.
const QString kTsvHeader = "Artist\tTitle\tAlbum\tTime\tSize\tFileName\tBitRate\n";
// The first line read prints; BitRate comes before FileName here, unlike in the build input.
const QString kOutHeader = "UID\tArtist\tTitle\tAlbum\tTime\tSize\tBitRate\tFileName";

} // namespace

class DbReadToolTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

    // Builds a database with brindle-db build; empty when the build failed.
    QString build(const QString &tracks, const QStringList &arguments, const QString &name = "iTunesDB")
    {
        // Every build overwrites the same tracks.tsv; only the database name varies.
        const QString tsv = dir_.filePath("tracks.tsv");
        const QString out = dir_.filePath(name);
        if (!WriteFile(tsv, (kTsvHeader + tracks).toUtf8()))
            return {};
        const Run run = RunTool(QStringList{"build", "--tracks", tsv, "-o", out} + arguments);
        // A failed build gives an empty path, which the callers check before reading.
        return run.exitCode == 0 ? out : QString();
    }

private slots:
    void initTestCase() { QVERIFY(QFile::exists(Tool())); }

    void readsBackWhatBuildWrote_data()
    {
        QTest::addColumn<QString>("tracks");
        QTest::addColumn<QStringList>("arguments"); // for build
        QTest::addColumn<QString>("drive");         // for read; empty for the default
        QTest::addColumn<QStringList>("expected");  // the lines after the header
        // E:\mobile\b.m4a is on the build drive and keeps its path, while C:\Music\Песня.mp3 is
        // listed under E:\mobile\audio\; times lose their leading zeros (3:05 becomes 3:5), and
        // UIDs start at 92 in file order.
        QTest::newRow("All Music by default")
            << "Группа\tПесня\tАльбом\t3:05\t4000000\tC:\\Music\\Песня.mp3\t192\n"
               "\tB\t\t10:05\t12\tE:\\mobile\\b.m4a\t96\n"
            << QStringList{"--drive", "E"} << QString()
            << QStringList{"92\tГруппа\tПесня\tАльбом\t3:5\t4000000\t192\tE:\\mobile\\audio\\Песня.mp3",
                           "93\t\tB\t\t10:5\t12\t96\tE:\\mobile\\b.m4a", "playlist\tAll Music\t92,93"};
        // Texts that spell record tags stay plain text; rows 1,0,1,1 come back as the UIDs
        // 93,92,93,93 with repeats kept, 62:03 becomes 62:3, and an empty playlist still gets a
        // line with an empty last field.
        QTest::newRow("tags in texts, repeated items, an empty playlist")
            << "dohm\ttihm pihm\tdshm\t0:0\t0\tE:\\dbhm\\pyhm dohm.mp3\t1\n"
               "a\tb\tc\t62:03\t7\tE:\\x.mp3\t320\n"
            << QStringList{"--drive", "E", "--playlist", "dohm=1,0,1,1", "--playlist", "Пусто tihm="} << QString()
            << QStringList{"92\tdohm\ttihm pihm\tdshm\t0:0\t0\t1\tE:\\dbhm\\pyhm dohm.mp3",
                           "93\ta\tb\tc\t62:3\t7\t320\tE:\\x.mp3", "playlist\tdohm\t93,92,93,93",
                           "playlist\tПусто tihm\t"};
        // Built for drive F with \Music, which has no trailing backslash: E:\x.mp3 is off that
        // drive and comes back as F:\Music\x.mp3; the read is given the drive as "f:", lower case
        // with a colon.
        QTest::newRow("another drive and upload folder")
            << "a\tb\tc\t1:00\t1\tE:\\x.mp3\t128\n"
            << QStringList{"--drive", "F", "--upload-path", "\\Music"}
            << "f:" << QStringList{"92\ta\tb\tc\t1:0\t1\t128\tF:\\Music\\x.mp3", "playlist\tAll Music\t92"};
        // Without tracks there is still All Music, with nothing after its last tab.
        QTest::newRow("no tracks") << QString() << QStringList{"--drive", "E"} << QString()
                                   << QStringList{"playlist\tAll Music\t"};
    }

    void readsBackWhatBuildWrote()
    {
        QFETCH(QString, tracks);
        QFETCH(QStringList, arguments);
        QFETCH(QString, drive);
        QFETCH(QStringList, expected);
        const QString db = build(tracks, arguments, "phone iTunesDB");
        QVERIFY(!db.isEmpty());
        const Run run =
            RunTool(QStringList{"read", db} + (drive.isEmpty() ? QStringList() : QStringList{"--drive", drive}));
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        // The whole output must match: the header, then the row's lines, each ending in LF.
        QCOMPARE(run.out, (QStringList{kOutHeader} + expected).join('\n') + '\n');
    }

    // A value holding a tab or a line break stays on its line; backslashes stay as they are.
    void valuesStayOnTheirLine()
    {
        TrackStore store;
        // Built with the fixture rather than from a TSV file, since these values hold a tab and
        // line breaks.
        PhoneDbFixture::AddRow(store, {"A\tB", "one\ntwo\rthree", "LP", "1:00", "1", "E:\\mobile\\x.mp3", "128"});
        PhoneDbFixture::SetPlaylists(store, {{"Tab\there", "0"}});
        const QString db = dir_.filePath("multiline iTunesDB");
        QVERIFY(WriteFile(db, PhoneDbFixture::Build(store)));
        // Read with no --drive; the path still prints as E:.
        const Run run = RunTool({"read", db});
        QCOMPARE(run.exitCode, 0);
        // Tab, LF and CR are written as \t, \n and \r, while the backslashes of E:\mobile\x.mp3
        // are not doubled.
        QCOMPARE(run.out, (QStringList{kOutHeader, "92\tA\\tB\tone\\ntwo\\rthree\tLP\t1:0\t1\t128\tE:\\mobile\\x.mp3",
                                       "playlist\tTab\\there\t92"})
                                  .join('\n') +
                              '\n');
    }

    // A file that holds no database at all is an error, not an empty library.
    void fileWithoutADatabaseIsAnError()
    {
        // Both an empty file and 4096 zero bytes.
        for (const QByteArray &bytes : {QByteArray(), QByteArray(4096, '\0')}) {
            const QString db = dir_.filePath("nothing");
            QVERIFY(WriteFile(db, bytes));
            const Run run = RunTool({"read", db});
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains("holds no iTunesDB"), qPrintable(run.err));
            QCOMPARE(run.out, QString());
        }
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("no such file") << QStringList{"read", dir_.filePath("none")} << "none";
        QTest::newRow("no file given") << QStringList{"read"} << "read wants the database file";
        // The file x does not exist; the bad drive is refused first.
        QTest::newRow("bad drive") << QStringList{"read", "x", "--drive", "12"} << "--drive wants one drive letter";
        QTest::newRow("unknown option") << QStringList{"read", "x", "--fast"} << "unexpected argument --fast";
    }

    void errors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        const Run run = RunTool(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
        QCOMPARE(run.err.count('\n'), 1);
        QCOMPARE(run.out, QString());
    }

    // A cut or damaged file is one line of error naming the byte position, and no listing.
    void damagedFiles_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("position");
        // 20 bytes end inside the database header, and the error names byte 0.
        QTest::newRow("inside the header") << 20 << "byte 0";
        // 104 + 96 + 92 = 292 is where the first track's record starts; 100 more bytes end inside
        // it, and the error names 292.
        QTest::newRow("inside the first track") << 104 + 96 + 92 + 100 << "byte 292";
        // 104 + 96 + 92 + 244 ends where the row name puts the end of the first track; the error
        // then names byte 0, not the track's 292.
        QTest::newRow("at the end of the first track") << 104 + 96 + 92 + 244 << "byte 0";
    }

    void damagedFiles()
    {
        QFETCH(int, length);
        QFETCH(QString, position);
        // Each row builds a fresh one-track database and cuts a copy of it to `length` bytes.
        const QString db = build("a\tb\tc\t1:00\t1\tE:\\x.mp3\t128\n", {"--drive", "E"});
        QVERIFY(!db.isEmpty());
        QFile file(db);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString cut = dir_.filePath("cut");
        QVERIFY(WriteFile(cut, file.readAll().left(length)));
        const Run run = RunTool({"read", cut});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(position), qPrintable(run.err));
        QCOMPARE(run.err.count('\n'), 1);
        // No partial listing reaches standard output.
        QCOMPARE(run.out, QString());
    }
};

BRINDLE_TEST(DbReadToolTest)
#include "DbReadToolTest.moc"
