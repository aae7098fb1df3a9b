// brindle-db update with a library of files the phone does not play (FLAC, Ogg Vorbis, Opus, WAV,
// AIFF, Apple Lossless), made with ffmpeg at test time: the dry run plans their conversion and
// says why, the run puts MP3 files on the card with the sources' tags and play times, the sources
// stay as they were, a second run converts nothing; mislabelled and damaged files are read by
// what they hold or named, and nothing half-made reaches the card.

#include "common/AudioFixture.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "common/ToolFixture.h"
#include "demo/DemoCard.h"
#include "platform/FileCopy.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using ToolFixture::CopyTree;
using ToolFixture::Run;
using ToolFixture::RunBrindleDb;

// Every file below `folder` with the hash of its bytes.
QStringList Hashes(const QString &folder)
{
    QStringList state;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        state << path + ' ' + QCryptographicHash::hash(FileFixture::ReadAll(path), QCryptographicHash::Sha1).toHex();
    }
    state.sort();
    return state;
}

// The lines of the given actions, by source: {card path, reason}.
QMap<QString, QStringList> Lines(const QStringList &lines, const QStringList &actions)
{
    QMap<QString, QStringList> found;
    for (const QString &line : lines) {
        const QStringList fields = line.split('\t');
        if (fields.size() == 5 && actions.contains(fields.at(0)))
            found.insert(fields.at(1), {fields.at(2), fields.at(4)});
    }
    return found;
}

struct Source
{
    QString name;
    QStringList codec;
    QString artist;
    QString title;
    QString album;
};

const QList<Source> kSources = {
    {"a.flac", {"-c:a", "flac"}, "Ann Band", "First Song", "Latin Album"},
    {"b.ogg", {"-c:a", "libvorbis"}, "Группа Кино", "Звезда", "Чёрный альбом"},
    {"c.opus", {"-c:a", "libopus", "-b:a", "96k"}, "坂本龍一", "戦場のメリークリスマス", "映画音楽"},
    {"d.wav", {"-c:a", "pcm_s16le"}, "Ann Band", "Recorded Take", "Latin Album"},
    {"e.aiff", {"-c:a", "pcm_s16be", "-write_id3v2", "1"}, "Группа Кино", "Кукушка", "Чёрный альбом"},
    {"f.m4a", {"-c:a", "alac"}, "坂本龍一", "戦場", "映画音楽"},
};

} // namespace

class OtherFormatsUpdateTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    DemoCard::Made demo_;
    int cards_ = 0;

    QString newCard()
    {
        const QString card = dir_.filePath(QString("card%1").arg(++cards_));
        return CopyTree(demo_.cardFolder, card) ? card : QString();
    }

    QString ini(const QByteArray &extra = {})
    {
        const QString path = dir_.filePath(QString("brindle%1.ini").arg(++cards_));
        FileFixture::WriteAll(path, "[SETTINGS]\nFirstRun=0\nRename=1\n[ENCODING]\nLAME=lame\nAACD=" +
                                        AudioFixture::Tool("brindle-aacd").toUtf8() +
                                        "\nAACP=" + AudioFixture::Tool("brindle-aacp").toUtf8() + "\n" + extra);
        return path;
    }

private slots:
    void initTestCase()
    {
        demo_ = DemoCard::Make(dir_.filePath("demo"),
                               {"lame", AudioFixture::Tool("brindle-aacp"), AudioFixture::Tool("brindle-aacd")});
        QVERIFY2(demo_.ok(), qPrintable(demo_.error));
    }

    // The whole road: plan, run, database, sources, second run. AutoEncode is off, so only the
    // formats the phone does not play are converted.
    void aLibraryOfOtherFormatsReachesThePhoneOnceAsMp3()
    {
        const QString library = dir_.filePath("library");
        QVERIFY(QDir().mkpath(library));
        for (const Source &source : kSources) {
            QString error;
            QVERIFY2(AudioFixture::MakeWithFfmpeg(
                         library + "/" + source.name, 4,
                         source.codec + QStringList{"-metadata", "artist=" + source.artist, "-metadata",
                                                    "title=" + source.title, "-metadata", "album=" + source.album},
                         source.name == "a.flac" ? 6 : 2, source.name == "d.wav" ? 48000 : 44100, &error),
                     qPrintable(error));
        }
        const QStringList sourcesBefore = Hashes(library);
        const QString card = newCard();
        const QString settings = ini("AutoEncode=0\nConvertToFormat=0\n");
        const QStringList arguments = {"update", card, "--ini", settings, "--add", library};

        const Run plan = RunBrindleDb(arguments + QStringList{"--dry-run"});
        QVERIFY2(plan.exitCode == 0, qPrintable(plan.err));
        const QMap<QString, QStringList> planned = Lines(plan.out, {"convert"});
        QCOMPARE(planned.size(), kSources.size());
        QCOMPARE(planned.value(library + "/a.flac").value(1), QString("the phone does not play FLAC Audio"));
        QCOMPARE(planned.value(library + "/f.m4a").value(1), QString("the phone does not play Apple Lossless Audio"));
        QCOMPARE(planned.value(library + "/f.m4a").value(0), QString("E:\\mobile\\audio\\坂本龍一 - 戦場.mp3"));

        const Run run = RunBrindleDb(arguments);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err + run.out.join('\n')));
        const QMap<QString, QStringList> converted = Lines(run.out, {"converted"});
        QCOMPARE(converted.size(), kSources.size());
        QCOMPARE(Hashes(library), sourcesBefore);

        // The database lists each as an MP3 file on the card, with the source's tags and play time.
        const Run read = RunBrindleDb({"read", card + "/iTunes/iTunes_Control/iTunes/iTunesDB", "--drive", "E"});
        QCOMPARE(read.exitCode, 0);
        for (const Source &source : kSources) {
            const QString cardPath = converted.value(library + "/" + source.name).value(0);
            QVERIFY2(cardPath.endsWith(".mp3"), qPrintable(cardPath));
            const QStringList track =
                read.out.filter(QRegularExpression("\t" + QRegularExpression::escape(cardPath) + "$"));
            QCOMPARE(track.size(), 1);
            const QStringList fields = track.first().split('\t');
            QCOMPARE(fields.at(1), source.artist);
            QCOMPARE(fields.at(2), source.title);
            QCOMPARE(fields.at(3), source.album);
            const QStringList time = fields.at(4).split(':');
            QVERIFY2(std::abs(time.at(0).toInt() * 60 + time.at(1).toInt() - 4) <= 1, qPrintable(fields.at(4)));
            const QString onCard = card + QString(cardPath).mid(2).replace('\\', '/');
            QCOMPARE(FileFixture::ReadAll(onCard).left(3), QByteArray("ID3"));
        }

        // A second update of the same folder converts and copies nothing.
        const Run again = RunBrindleDb(arguments);
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        QCOMPARE(Lines(again.out, {"converted", "copied"}).size(), 0);
        QCOMPARE(Lines(again.out, {"present"}).size(), kSources.size());
        QCOMPARE(Hashes(library), sourcesBefore);
    }

    // Mislabelled and damaged files: each is read by what it holds or named, the add and the
    // update go on, and nothing half-made reaches the card.
    void mislabelledAndDamagedFiles()
    {
        const QString library = dir_.filePath("odd");
        QVERIFY(QDir().mkpath(library));
        QVERIFY(AudioFixture::MakeWithFfmpeg(library + "/wav named.m4a", 3,
                                             {"-c:a", "pcm_s16le", "-f", "wav", "-metadata", "artist=Odd", "-metadata",
                                              "title=Wav Named M4a", "-metadata", "album=Odd"}));
        FileFixture::WriteAll(library + "/text.flac", "no music here\n");
        QVERIFY(AudioFixture::MakeWithFfmpeg(
            library + "/whole.flac", 6,
            {"-c:a", "flac", "-metadata", "artist=Odd", "-metadata", "title=Cut Short", "-metadata", "album=Odd"}));
        const QByteArray whole = FileFixture::ReadAll(library + "/whole.flac");
        FileFixture::WriteAll(library + "/cut.flac", whole.left(whole.size() / 3));
        QVERIFY(QFile::remove(library + "/whole.flac"));
        const QStringList sourcesBefore = Hashes(library);

        const QString card = newCard();
        const Run run = RunBrindleDb({"update", card, "--ini", ini("AutoEncode=0\n"), "--add", library});
        QCOMPARE(Lines(run.out, {"converted"}).keys(), QStringList{library + "/wav named.m4a"});
        QCOMPARE(Lines(run.out, {"skipped"}).keys(), QStringList{library + "/text.flac"});
        // The cut-short file decodes to a third of its play time (or not at all): it fails and
        // stays off the card.
        QCOMPARE(Lines(run.out, {"failed"}).keys(), QStringList{library + "/cut.flac"});
        QDirIterator it(card, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QVERIFY2(!path.endsWith(FileCopy::kTemporarySuffix), qPrintable(path));
            QVERIFY2(!path.contains("Cut Short"), qPrintable(path));
        }
        QCOMPARE(Hashes(library), sourcesBefore);
    }
};

BRINDLE_TEST(OtherFormatsUpdateTest)
#include "OtherFormatsUpdateTest.moc"
