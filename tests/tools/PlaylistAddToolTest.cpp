// brindle-db update --add with a playlist file: its entries are planned and placed like added
// files, the card's database gets a playlist named after the list in the list's order, and
// what the list names but cannot give gets a "skipped" line.

#include "common/AudioFixture.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "common/ToolFixture.h"
#include "demo/DemoCard.h"
#include "intake/MusicFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using ToolFixture::CopyTree;
using ToolFixture::Run;
using ToolFixture::RunBrindleDb;

// The second field of the lines of `action`, in order, and their last field by it.
QMap<QString, QString> Lines(const QStringList &lines, const QString &action, QStringList *order = nullptr)
{
    QMap<QString, QString> fields;
    for (const QString &line : lines) {
        const QStringList parts = line.split('\t');
        if (parts.size() == 5 && parts.at(0) == action) {
            fields.insert(parts.at(1), action == "skipped" ? parts.at(4) : parts.at(2));
            if (order)
                *order << parts.at(1);
        }
    }
    return fields;
}

} // namespace

class PlaylistAddToolTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    DemoCard::Made demo_;

private slots:
    void initTestCase()
    {
        demo_ = DemoCard::Make(dir_.filePath("demo"),
                               {"lame", AudioFixture::Tool("brindle-aacp"), AudioFixture::Tool("brindle-aacd")});
        QVERIFY2(demo_.ok(), qPrintable(demo_.error));
    }

    void playlistFileIsPlannedThenPlacedAsAPlaylist()
    {
        const QString card = dir_.filePath("card");
        QVERIFY(CopyTree(demo_.cardFolder, card));
        const QString ini = dir_.filePath("brindle.ini");
        FileFixture::WriteAll(
            ini, "[SETTINGS]\nFirstRun=0\n[ENCODING]\nLAME=lame\nAACD=" + AudioFixture::Tool("brindle-aacd").toUtf8() +
                     "\nAACP=" + AudioFixture::Tool("brindle-aacp").toUtf8() + "\n");
        QStringList music;
        CollectMusicFiles(demo_.computerFolder, music);
        QVERIFY(music.size() >= 3);
        // Three of the music files, the last first, named relative to the list with backslashes.
        const QStringList listed = {music.at(2), music.at(0), music.at(1)};
        QByteArray list = "#EXTM3U\r\n#PLAYLIST:Weekend\r\n";
        for (const QString &file : listed)
            list += QDir(dir_.filePath("lists")).relativeFilePath(file).replace('/', '\\').toUtf8() + "\r\n";
        list += "http://radio.example/live\r\ngone.mp3\r\n";
        const QString listPath = dir_.filePath("lists/weekend.m3u8");
        FileFixture::WriteAll(listPath, list);

        const Run plan = RunBrindleDb({"update", card, "--ini", ini, "--add", listPath, "--dry-run"});
        QVERIFY2(plan.exitCode == 0, qPrintable(plan.err));
        QStringList planned;
        Lines(plan.out, "copy", &planned);
        Lines(plan.out, "convert", &planned);
        QCOMPARE(QSet<QString>(planned.cbegin(), planned.cend()), QSet<QString>(listed.cbegin(), listed.cend()));
        const QMap<QString, QString> skipped = Lines(plan.out, "skipped");
        QCOMPARE(skipped.keys(), QStringList({dir_.filePath("lists/gone.mp3"), "http://radio.example/live"}));

        const Run run = RunBrindleDb({"update", card, "--ini", ini, "--add", listPath, "--playlist", "P"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QMap<QString, QString> placed = Lines(run.out, "copied");
        placed.insert(Lines(run.out, "converted"));
        QCOMPARE(placed.size(), 3);

        // The database: the list's playlist in the list's order, and --playlist's with the same tracks.
        const Run read = RunBrindleDb({"read", card + "/iTunes/iTunes_Control/iTunes/iTunesDB", "--drive", "E"});
        QCOMPARE(read.exitCode, 0);
        QMap<QString, QString> fileOfUid;
        QMap<QString, QStringList> playlists;
        for (const QString &line : read.out) {
            const QStringList fields = line.split('\t');
            if (fields.first() == "playlist")
                playlists.insert(fields.at(1), fields.value(2).split(',', Qt::SkipEmptyParts));
            else if (!fields.first().isEmpty() && fields.first().at(0).isDigit())
                fileOfUid.insert(fields.first(), fields.last());
        }
        QVERIFY2(playlists.contains("Weekend"), qPrintable(read.out.join('\n')));
        QStringList weekend;
        for (const QString &uid : playlists.value("Weekend"))
            weekend << fileOfUid.value(uid);
        QCOMPARE(weekend,
                 QStringList({placed.value(listed.at(0)), placed.value(listed.at(1)), placed.value(listed.at(2))}));
        QCOMPARE(playlists.value("P").size(), 3);
    }
};

BRINDLE_TEST(PlaylistAddToolTest)
#include "PlaylistAddToolTest.moc"
