// brindle-db build, run as a program.

#include "common/DatabaseFixture.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"

#include "phonedb/iTunesDB.h"
#include "trackstore/TrackStore.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Relies on BRINDLE_BIN_DIR; when it is unset the path is /brindle-db, which initTestCase finds
// missing.
QString Tool()
{
    return qEnvironmentVariable("BRINDLE_BIN_DIR") + "/brindle-db";
}

struct Run
{
    // Stays -1 when the tool crashed, a value no test expects.
    int exitCode = -1;
    QString err;
};

Run RunTool(const QStringList &arguments)
{
    QProcess process;
    // Every run is a build, with the caller's arguments after the subcommand.
    process.start(Tool(), QStringList{"build"} + arguments);
    process.waitForFinished(30000);
    // A crash gives -1, so it never matches an expected 0 or 1; only standard error is kept, since
    // the database itself goes to the -o file.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class DbBuildToolTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase() { QVERIFY(QFile::exists(Tool())); }

    // The tool writes the bytes the builder writes for the same tracklist and playlists.
    void buildsWhatTheBuilderBuilds_data()
    {
        QTest::addColumn<QStringList>("playlists");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<QStringList>>("playlistRows");
        // Without --playlist the database holds one playlist, All Music, with every row in file
        // order.
        QTest::newRow("all music by default")
            << QStringList() << QStringList{"All Music"} << QList<QStringList>{{"0", "1", "2"}};
        // Each --playlist is NAME=ROWS: "a=b=1,1" gives a playlist named a=b, so the name ends at
        // the last '='; rows may repeat, and "Empty=" gives a playlist with no rows.
        QTest::newRow("playlists given") << QStringList{"--playlist", "Всё=2,0,1",  "--playlist",
                                                        "a=b=1,1",    "--playlist", "Empty="}
                                         << QStringList{"Всё", "a=b", "Empty"}
                                         << QList<QStringList>{{"2", "0", "1"}, {"1", "1"}, {}};
    }

    void buildsWhatTheBuilderBuilds()
    {
        QFETCH(QStringList, playlists);
        QFETCH(QStringList, names);
        QFETCH(QList<QStringList>, playlistRows);
        // Columns in another order, CR LF line ends, an extra column, Cyrillic text.
        const QString tsv = "FileName\tTitle\tartist\tAlbum\tBitRate\tSize\tTime\tComment\r\n"
                            "C:\\Music\\Песня.mp3\tПесня\tГруппа\tАльбом\t192\t4000000\t3:5\tx\r\n"
                            "E:\\mobile\\audio\\b.m4a\tB\t\t\t96\t12\t10:05\t\r\n"
                            "/home/ann/c d.mp3\tC\tBand\tLP\t128\t5\t0:0\t\r\n";
        const QString tracks = dir_.filePath("tracks.tsv");
        FileFixture::WriteAll(tracks, tsv.toUtf8());
        // An output name with spaces in it.
        const QString out = dir_.filePath("out dir iTunesDB");
        const Run run =
            RunTool(QStringList{"--drive", "e", "--upload-path", "\\mobile\\audio\\", "--tracks", tracks, "-o", out} +
                    playlists);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);

        TrackStore store;
        // The same three tracks in the tracklist's order, with times such as 3:5 and 0:0 kept as
        // written.
        const QList<QStringList> rows = {{"Группа", "Песня", "Альбом", "3:5", "4000000", "C:\\Music\\Песня.mp3", "192"},
                                         {"", "B", "", "10:05", "12", "E:\\mobile\\audio\\b.m4a", "96"},
                                         {"Band", "C", "LP", "0:0", "5", "/home/ann/c d.mp3", "128"}};
        for (const QStringList &row : rows) {
            // Rows go in the file's order, so a row number in a playlist means the same track in
            // both databases.
            store.AppendTrack(store.TrackListHolder(), {{TrackColumn::Artist, row[0]},
                                                        {TrackColumn::Title, row[1]},
                                                        {TrackColumn::Album, row[2]},
                                                        {TrackColumn::Time, row[3]},
                                                        {TrackColumn::Size, row[4]},
                                                        {TrackColumn::FileName, row[5]},
                                                        {TrackColumn::BitRate, row[6]}});
        }
        store.PlaylistNames() = names;
        for (int i = 0; i < playlistRows.size(); ++i)
            store.PlaylistRows(i) = playlistRows.at(i);
        // The in-process builder's database for the same drive and upload path is the reference
        // the tool must match.
        const QByteArray expected = iTunesDB::BuildDatabase(store, u'E', "\\mobile\\audio\\").bytes;
        QVERIFY(!expected.isEmpty());
        // Bytes that change from one build to the next are masked on both sides before the
        // compare.
        QCOMPARE(DatabaseFixture::WithoutRandomBytes(FileFixture::ReadAll(out)),
                 DatabaseFixture::WithoutRandomBytes(expected));
    }

    void badInputWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("tsv");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("error");
        const QByteArray header = "Artist\tTitle\tAlbum\tTime\tSize\tFileName\tBitRate\n";
        QTest::newRow("missing column") << QByteArray("Artist\tTitle\tAlbum\tTime\tSize\tFileName\n") << QStringList()
                                        << "line 1: the column BitRate is missing";
        QTest::newRow("time") << header + "a\tb\tc\t3\t1\tE:\\x.mp3\t128\n"
                              << QStringList() << "line 2: Time \"3\" is not minutes:seconds";
        QTest::newRow("size") << header + "a\tb\tc\t3:00\t1\tE:\\x.mp3\t128\na\tb\tc\t3:00\tbig\tE:\\x.mp3\t128\n"
                              << QStringList() << "line 3: Size \"big\" is not a number";
        QTest::newRow("short line") << header + "a\tb\tc\n" << QStringList() << "line 2: 3 fields";
        // The file has one track, row 0, so row 1 does not exist; a word in place of a number gets
        // the same message.
        QTest::newRow("row out of range") << header + "a\tb\tc\t3:00\t1\tE:\\x.mp3\t128\n"
                                          << QStringList{"--playlist", "Mix=0,1"} << "row \"1\" does not exist";
        QTest::newRow("row not a number") << header + "a\tb\tc\t3:00\t1\tE:\\x.mp3\t128\n"
                                          << QStringList{"--playlist", "Mix=one"} << "row \"one\" does not exist";
        // --drive comes last with no value after it; this row alone gets no default "--drive E".
        QTest::newRow("no drive") << header << QStringList{"--drive"} << "--drive needs a value";
    }

    void badInputWritesNothing()
    {
        QFETCH(QByteArray, tsv);
        QFETCH(QStringList, extra);
        QFETCH(QString, error);
        const QString tracks = dir_.filePath("bad.tsv");
        FileFixture::WriteAll(tracks, tsv);
        const QString out = dir_.filePath("never");
        QStringList arguments = {"--tracks", tracks, "-o", out};
        // Every row but "no drive" gets a valid drive, so only the row's own fault is left to
        // report.
        if (extra != QStringList{"--drive"})
            arguments = QStringList{"--drive", "E"} + arguments;
        const Run run = RunTool(arguments + extra);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
        // Exactly one line of error.
        QCOMPARE(run.err.count('\n'), 1);
        // A refused input leaves no file at the -o path.
        QVERIFY(!QFile::exists(out));
    }

    void missingTrackFile()
    {
        const Run run = RunTool({"--drive", "E", "--tracks", dir_.filePath("none.tsv"), "-o", dir_.filePath("x")});
        QCOMPARE(run.exitCode, 1);
        // The error names the missing tracklist file.
        QVERIFY2(run.err.contains("none.tsv"), qPrintable(run.err));
    }
};

BRINDLE_TEST(DbBuildToolTest)
#include "DbBuildToolTest.moc"
