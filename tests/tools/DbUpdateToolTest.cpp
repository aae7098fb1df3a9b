// brindle-db update, run as a program on a demo card and the demo's music to add.

#include "common/AudioFixture.h"
#include "common/DatabaseFixture.h"
#include "common/ExfatFixture.h"
#include "common/FakeUi.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "common/ToolFixture.h"
#include "demo/DemoCard.h"
#include "i18n/MessageTexts.h"
#include "intake/FileIntake.h"
#include "intake/MusicFiles.h"
#include "platform/DriveTable.h"
#include "platform/FileCopy.h"
#include "platform/RunGate.h"
#include "settings/InstanceLock.h"
#include "settings/SettingsForRuns.h"
#include "trackstore/TrackStore.h"
#include "transfer/PhoneScan.h"
#include "transfer/UpdateRun.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ToolFixture::CopyTree;
using ToolFixture::Run;
using ToolFixture::RunBrindleDb;

using FileFixture::ReadAll;
using FileFixture::WriteAll;

QString Tool()
{
    return AudioFixture::Tool("brindle-db");
}

// Every file and folder below `folder` with its bytes' hash and modification time.
QStringList TreeState(const QString &folder)
{
    QStringList state;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QString hash;
        if (info.isFile()) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        }
        state << path.mid(folder.size()) + ' ' + hash + ' ' + QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    state.sort();
    return state;
}

QString DatabaseOf(const QString &card)
{
    return card + "/iTunes/iTunes_Control/iTunes/iTunesDB";
}

// The lines of one action, as {source, card path}.
QMap<QString, QString> CardPaths(const QStringList &lines, const QStringList &actions)
{
    QMap<QString, QString> paths;
    for (const QString &line : lines) {
        const QStringList fields = line.split('\t');
        if (fields.size() == 5 && actions.contains(fields.at(0)))
            paths.insert(fields.at(1), fields.at(2));
    }
    return paths;
}

// Temporary files the run leaves while it writes (copies, probes).
QStringList PartialFiles(const QString &card)
{
    QStringList partial;
    QDirIterator it(card, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(FileCopy::kTemporarySuffix))
            partial << path;
    }
    return partial;
}

// An MP3 file of `megabytes` whose header says one second at 96 kbit/s: the space check counts
// it by its size, and nothing needs to encode that much audio.
bool MakeBigMp3(const QString &path, int megabytes)
{
    const QString wav = path + ".wav";
    const QString one = path + ".one";
    if (!AudioFixture::WriteWav(wav, 1) || !AudioFixture::MakeMp3(wav, one, {"-b", "96"}))
        return false;
    const QByteArray second = ReadAll(one);
    QFile::remove(wav);
    QFile::remove(one);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    while (file.size() < qint64(megabytes) << 20)
        file.write(second);
    return true;
}

// The bit rate in the header of the first MPEG-1 Layer III frame after the ID3v2 tag; 0 when
// there is none.
int FirstFrameKbps(const QString &path)
{
    const QByteArray bytes = ReadAll(path);
    qsizetype at = 0;
    if (bytes.startsWith("ID3") && bytes.size() >= 10)
        at = 10 + ((bytes[6] & 0x7f) << 21 | (bytes[7] & 0x7f) << 14 | (bytes[8] & 0x7f) << 7 | (bytes[9] & 0x7f));
    static const int kKbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    for (; at + 2 < bytes.size(); ++at) {
        if (uchar(bytes[at]) == 0xff && (uchar(bytes[at + 1]) & 0xfe) == 0xfa)
            return kKbps[uchar(bytes[at + 2]) >> 4];
    }
    return 0;
}

// A card on a small real file system: a copy of the demo card in `fat`, and in `music` a file too
// large for what is left of it.
bool MakeTooFullCard(const ExfatFixture &fat, const QString &demoCard, const QString &music)
{
    if (!CopyTree(demoCard, fat.path()))
        return false;
    const qint64 free = QStorageInfo(fat.path()).bytesAvailable();
    return MakeBigMp3(music + "/too big.mp3", int(free >> 20) + 2);
}

} // namespace

class DbUpdateToolTest : public QObject
{
    Q_OBJECT

    QTemporaryDir demoDir_;
    DemoCard::Made demo_;
    QTemporaryDir dir_;
    int cards_ = 0;

    // A fresh copy of the demo card; its host folder.
    QString newCard()
    {
        const QString card = dir_.filePath(QString("card%1").arg(++cards_));
        return CopyTree(demo_.cardFolder, card) ? card : QString();
    }

    // A settings file with the demo's programs, FirstRun as `firstRun`; `extra` is appended as it is.
    QString ini(const QByteArray &extra = {}, bool firstRun = false)
    {
        const QString path = dir_.filePath(QString("brindle%1.ini").arg(++cards_));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray("[SETTINGS]\nFirstRun=") + (firstRun ? "1" : "0") +
                   "\n[ENCODING]\nLAME=lame\nAACD=" + AudioFixture::Tool("brindle-aacd").toUtf8() +
                   "\nAACP=" + AudioFixture::Tool("brindle-aacp").toUtf8() + "\n" + extra);
        return path;
    }

    QStringList musicToAdd() const
    {
        QStringList files;
        CollectMusicFiles(demo_.computerFolder, files);
        return files;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QFile::exists(Tool()));
        demo_ = DemoCard::Make(demoDir_.filePath("demo"),
                               {"lame", AudioFixture::Tool("brindle-aacp"), AudioFixture::Tool("brindle-aacd")});
        QVERIFY2(demo_.ok(), qPrintable(demo_.error));
    }

    void updatePlacesEveryFileAndWritesTheDatabase()
    {
        const QString card = newCard();
        // A first run: the discovery of the encoders runs, and the settings file stays as it is.
        const QString settings = ini({}, true);
        const QByteArray settingsBytes = ReadAll(settings);
        const Run run =
            RunBrindleDb({"update", card, "--ini", settings, "--add", demo_.computerFolder, "--playlist", "New"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(ReadAll(settings), settingsBytes);

        // A line per added file, each placed at the card path it names.
        const QMap<QString, QString> placed = CardPaths(run.out, {"copied", "converted"});
        const QStringList added = musicToAdd();
        QCOMPARE(placed.size(), added.size());
        for (const QString &file : added)
            QVERIFY2(placed.contains(file), qPrintable(file));
        QVERIFY(run.out.last().startsWith(QString("summary\tplaced=%1\t").arg(added.size())));

        // Converted files are at or below MaxBitrate.
        const QMap<QString, QString> converted = CardPaths(run.out, {"converted"});
        QVERIFY(!converted.isEmpty());
        for (const QString &cardPath : converted) {
            const int kbps = FirstFrameKbps(card + QString(cardPath).mid(2).replace('\\', '/'));
            QVERIFY2(kbps > 0 && kbps <= 128, qPrintable(cardPath + ": " + QString::number(kbps)));
        }

        // The database lists every track of the card, each with its file on the card.
        const Run read = RunBrindleDb({"read", DatabaseOf(card), "--drive", "E"});
        QCOMPARE(read.exitCode, 0);
        const QStringList tracks = read.out.filter(QRegularExpression("^\\d+\t"));
        QCOMPARE(tracks.size(), demo_.listedTracks + demo_.unlistedFiles.size() + added.size());
        for (const QString &track : tracks) {
            const QString fileName = track.split('\t').last();
            QVERIFY2(fileName.startsWith("E:\\"), qPrintable(track));
            QVERIFY2(QFile::exists(card + fileName.mid(2).replace('\\', '/')), qPrintable(track));
        }
        QVERIFY(!read.out.filter(QRegularExpression("^playlist\tNew\t")).isEmpty());
        QVERIFY(QFile::exists(DatabaseOf(card) + ".bak"));
        QCOMPARE(PartialFiles(card), QStringList());
    }

    void dryRunChangesNothingAndNamesWhatTheRunGives()
    {
        const QString card = newCard();
        const QString settings = ini();
        const QStringList before = TreeState(card);
        // A dry run changes nothing, so a window holding the lock does not stop it.
        auto window = std::make_unique<InstanceLock>();
        QCOMPARE(window->acquire(AudioFixture::BinDir() + "/"), InstanceLock::Status::Acquired);
        const Run plan = RunBrindleDb({"update", card, "--ini", settings, "--add", demo_.computerFolder, "--dry-run"});
        QVERIFY2(plan.exitCode == 0, qPrintable(plan.err));
        QCOMPARE(TreeState(card), before);
        window.reset();

        const QMap<QString, QString> planned = CardPaths(plan.out, {"copy", "convert"});
        const QStringList added = musicToAdd();
        QCOMPARE(planned.size(), added.size());
        QVERIFY(!CardPaths(plan.out, {"convert"}).isEmpty());
        QVERIFY(plan.out.last().startsWith("summary\t"));
        QVERIFY(plan.out.last().contains("\tneeded="));

        const Run run = RunBrindleDb({"update", card, "--ini", settings, "--add", demo_.computerFolder});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(CardPaths(run.out, {"copied", "converted"}), planned);
    }

    // The same folder added a second time (the weekly example of the README): the files the
    // first run copied are found by their bytes, those it converted by their tags and play time;
    // nothing is copied or converted again, each is present (in the dry run as well), and the
    // playlist keeps one item per track. With Rename=0 the copies even kept their own names.
    void aSecondRunOfTheSameAddPlacesNothingAgain_data()
    {
        QTest::addColumn<QByteArray>("rename");
        QTest::newRow("Rename=1") << QByteArray("1");
        QTest::newRow("Rename=0") << QByteArray("0");
    }

    void aSecondRunOfTheSameAddPlacesNothingAgain()
    {
        QFETCH(QByteArray, rename);
        const QString card = newCard();
        const QString settings = ini();
        WriteAll(settings, ReadAll(settings).replace("[SETTINGS]\n", "[SETTINGS]\nRename=" + rename + "\n"));
        const QStringList arguments = {"update",     card, "--ini", settings, "--add", demo_.computerFolder,
                                       "--playlist", "New"};
        const QStringList added = musicToAdd();
        const Run first = RunBrindleDb(arguments);
        QVERIFY2(first.exitCode == 0, qPrintable(first.err));
        const QMap<QString, QString> placed = CardPaths(first.out, {"copied", "converted"});
        QCOMPARE(placed.size(), added.size());
        QVERIFY(!CardPaths(first.out, {"converted"}).isEmpty());
        QVERIFY(!CardPaths(first.out, {"copied"}).isEmpty());
        const Run read = RunBrindleDb({"read", DatabaseOf(card), "--drive", "E"});
        const QStringList playlist = read.out.filter(QRegularExpression("^playlist\tNew\t"));
        QCOMPARE(playlist.size(), 1);
        QCOMPARE(playlist.first().section('\t', 2).split(',').size(), added.size());
        const QStringList cardAfterFirst = TreeState(card + "/mobile");

        const Run plan = RunBrindleDb(arguments + QStringList{"--dry-run"});
        QVERIFY2(plan.exitCode == 0, qPrintable(plan.err));
        QCOMPARE(CardPaths(plan.out, {"copy", "convert"}), (QMap<QString, QString>()));
        QCOMPARE(CardPaths(plan.out, {"present"}), placed);

        const Run second = RunBrindleDb(arguments);
        QVERIFY2(second.exitCode == 0, qPrintable(second.err));
        QCOMPARE(CardPaths(second.out, {"copied", "converted"}), (QMap<QString, QString>()));
        QCOMPARE(CardPaths(second.out, {"present"}), placed);
        QVERIFY(second.out.last().startsWith(QString("summary\tplaced=%1\tconverted=0\t").arg(added.size())));
        // Not a file more on the card, and the database and its playlist as after the first run.
        QCOMPARE(TreeState(card + "/mobile"), cardAfterFirst);
        const Run reread = RunBrindleDb({"read", DatabaseOf(card), "--drive", "E"});
        QCOMPARE(reread.out.filter(QRegularExpression("^\\d+\t")), read.out.filter(QRegularExpression("^\\d+\t")));
        QCOMPARE(reread.out.filter(QRegularExpression("^playlist\tNew\t")), playlist);
    }

    // A file the card has no room for: without --yes the plan ends as the run would (status 4);
    // with it, the file is planned as not fitting and the others still go.
    void dryRunOfATooFullCard_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("status");
        QTest::newRow("without --yes") << false << 4;
        QTest::newRow("with --yes") << true << 0;
    }

    void dryRunOfATooFullCard()
    {
        QFETCH(bool, yes);
        QFETCH(int, status);
        ExfatFixture fat(16);
        if (!fat.mounted())
            QSKIP(qPrintable(fat.skipReason()));
        QTemporaryDir music;
        QVERIFY(MakeTooFullCard(fat, demo_.cardFolder, music.path()));
        const QStringList before = TreeState(fat.path());
        // Added last, so that it does not stop the copies before it.
        QStringList arguments = {"update", fat.path(),   "--ini",    ini(), "--add", demo_.computerFolder,
                                 "--add",  music.path(), "--dry-run"};
        if (yes)
            arguments << "--yes";
        const Run plan = RunBrindleDb(arguments);
        QVERIFY2(plan.exitCode == status, qPrintable(plan.err));
        QCOMPARE(TreeState(fat.path()), before);
        const QString big = music.filePath("too big.mp3");
        QVERIFY(plan.out.contains(QString("does-not-fit\t%1\t\t%2\t").arg(big).arg(QFileInfo(big).size())));
        QCOMPARE(CardPaths(plan.out, {"copy", "convert"}).size(), musicToAdd().size());
    }

    void signalAbortsAndKeepsTheOldDatabase_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("status");
        QTest::newRow("SIGINT") << int(SIGINT) << 130;
        QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
    }

    void signalAbortsAndKeepsTheOldDatabase()
    {
        QFETCH(int, signal);
        QFETCH(int, status);
        // A long file above MaxBitrate, whose conversion takes a while; a file in the work folder
        // (drive C, where each conversion job has a folder of its own) shows when it has started.
        const QString music = dir_.filePath(QString("long%1").arg(signal));
        const QString work = dir_.filePath(QString("work%1").arg(signal));
        QVERIFY(QDir().mkpath(music) && QDir().mkpath(work));
        QString error;
        QVERIFY(AudioFixture::WriteWav(music + "/long.wav", 240));
        QVERIFY2(AudioFixture::MakeMp3(music + "/long.wav", music + "/long.mp3", {"-b", "320"}, &error),
                 qPrintable(error));
        QFile::remove(music + "/long.wav");

        const QString card = newCard();
        const QByteArray database = ReadAll(DatabaseOf(card));
        QProcess process;
        process.start(Tool(), {"update", card, "--ini", ini("[DRIVES]\nC=" + work.toUtf8() + "\n"), "--add", music});
        QVERIFY(process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QDirIterator(work, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories).hasNext(),
                                 60000);
        ::kill(pid_t(process.processId()), signal);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), status);

        QCOMPARE(ReadAll(DatabaseOf(card)), database);
        QCOMPARE(PartialFiles(card), QStringList());
        QVERIFY(!QFile::exists(card + "/mobile/audio/long.mp3"));
        // No encoder is left working on the run's files.
        QDirIterator procs("/proc", QDir::Dirs | QDir::NoDotAndDotDot);
        while (procs.hasNext()) {
            QFile cmdline(procs.next() + "/cmdline");
            if (cmdline.open(QIODevice::ReadOnly))
                QVERIFY2(!cmdline.readAll().contains(work.toUtf8()), qPrintable(procs.filePath()));
        }
    }

    void errorsEndWithTheirStatus_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("card folder missing") << "missing" << 3 << "does not exist";
        QTest::newRow("not a card") << "empty" << 3 << "is not a card";
        QTest::newRow("iTunesDB cannot be opened") << "unopenable" << 3 << "could not be read";
        QTest::newRow("read-only card") << "read-only" << 3 << "database was not written";
        QTest::newRow("upload folder blocked by a file") << "blocked" << 3 << "database was not written";
        QTest::newRow("unknown option") << "option" << 2 << "Unknown option --frobnicate";
        QTest::newRow("bad --ini") << "ini" << 2 << "cannot be read";
        QTest::newRow("bad MaxBitrate") << "maxbitrate" << 2 << "MaxBitrate";
        QTest::newRow("missing LAME with files to convert") << "lame" << 2 << "cannot be found";
        QTest::newRow("not enough space without --yes") << "space" << 4 << "You need to free";
        QTest::newRow("a window holds the lock") << "lock" << 2 << "is running";
    }

    void errorsEndWithTheirStatus()
    {
        QFETCH(QString, setup);
        QFETCH(int, status);
        QFETCH(QString, message);
        if (setup == "read-only" && ::geteuid() == 0)
            QSKIP("root writes into read-only folders");

        QString card = newCard();
        QString settings = ini();
        QStringList extra = {"--add", demo_.computerFolder};
        InstanceLock window;
        QTemporaryDir music;
        std::optional<ExfatFixture> fat;
        if (setup == "space")
            fat.emplace(16);
        if (setup == "missing") {
            card = dir_.filePath("no such card");
        } else if (setup == "empty") {
            card = dir_.filePath(QString("empty%1").arg(cards_));
            QDir().mkpath(card);
        } else if (setup == "unopenable") {
            QFile::remove(DatabaseOf(card));
            QDir().mkpath(DatabaseOf(card));
        } else if (setup == "read-only") {
            QDirIterator it(card, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext())
                QFile::setPermissions(it.next(), QFile::ReadOwner | QFile::ExeOwner);
            QFile::setPermissions(card, QFile::ReadOwner | QFile::ExeOwner);
        } else if (setup == "blocked") {
            QDir(card + "/mobile/audio").removeRecursively();
            WriteAll(card + "/mobile/audio", "not a folder");
        } else if (setup == "option") {
            extra << "--frobnicate";
        } else if (setup == "ini") {
            settings = dir_.filePath("no such.ini");
        } else if (setup == "maxbitrate") {
            settings = ini("MaxBitrate=fast\n");
        } else if (setup == "lame") {
            settings = dir_.filePath("nolame.ini");
            WriteAll(settings, "[SETTINGS]\nFirstRun=0\n[ENCODING]\nLAME=/nonexistent/lame\n");
        } else if (setup == "space") {
            if (!fat->mounted())
                QSKIP(qPrintable(fat->skipReason()));
            QVERIFY(MakeTooFullCard(*fat, demo_.cardFolder, music.path()));
            card = fat->path();
            extra = {"--add", music.path()};
        } else if (setup == "lock") {
            QCOMPARE(window.acquire(AudioFixture::BinDir() + "/"), InstanceLock::Status::Acquired);
        }
        const QByteArray database = QFile::exists(DatabaseOf(card)) ? ReadAll(DatabaseOf(card)) : QByteArray();

        const Run run = RunBrindleDb(QStringList{"update", card, "--ini", settings} + extra);
        if (setup == "read-only")
            QFile::setPermissions(card, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(run.exitCode, status);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        if (!database.isEmpty())
            QCOMPARE(ReadAll(DatabaseOf(card)), database);
        QCOMPARE(run.out.filter(QRegularExpression("^(copied|converted)\t")), QStringList());
    }

    // An UploadPath from the settings file that the rule refuses: exit 2 with the refusal naming
    // the setting and its value, before anything is copied; the card and the folders around it
    // stay as they were.
    void refusedUploadPathChangesNothing_data()
    {
        QTest::addColumn<QString>("uploadPath");
        QTest::addColumn<QString>("problem");
        QTest::newRow("off the card") << "\\..\\..\\esc\\" << MsgWith(u"upload_path_dots", "..");
        QTest::newRow("a name the card refuses") << "/mobile/a<b>/" << MsgWith(u"upload_path_card_name", "a<b>");
    }

    void refusedUploadPathChangesNothing()
    {
        QFETCH(QString, uploadPath);
        QFETCH(QString, problem);
        const QString card = newCard();
        const QString settings = dir_.filePath("upload.ini");
        WriteAll(settings, "[SETTINGS]\nFirstRun=0\nUploadPath=" + uploadPath.toUtf8() + "\n[ENCODING]\nLAME=lame\n");
        // Where "..\..\esc" leads from the card.
        const QString escaped = QFileInfo(card + "/../../esc").absoluteFilePath();
        QVERIFY(!QFileInfo::exists(escaped));
        const QStringList before = TreeState(card);

        const Run run = RunBrindleDb({"update", card, "--ini", settings, "--add", demo_.computerFolder});

        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(MsgWith(u"update_bad_upload_path", {uploadPath, problem})), qPrintable(run.err));
        QCOMPARE(run.out.filter(QRegularExpression("^(copied|converted)\t")), QStringList());
        QCOMPARE(TreeState(card), before);
        QVERIFY(!QFileInfo::exists(escaped));
    }

    void damagedDatabaseIsNamedAndTheUpdateGoesOn_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("copyBefore"); // an iTunesDB.damaged is there already
        QTest::newRow("empty") << "empty" << false;
        QTest::newRow("random bytes") << "random" << false;
        QTest::newRow("cut short") << "cut" << false;
        QTest::newRow("cut short, a damaged copy kept before") << "cut" << true;
    }

    // A database that cannot be read whole: one line on standard error names it, the update goes
    // on and ends with status 0; the new database has All Music first with every track and the
    // playlist of --playlist second, and the damaged file is kept under a name of its own.
    void damagedDatabaseIsNamedAndTheUpdateGoesOn()
    {
        QFETCH(QString, damage);
        QFETCH(bool, copyBefore);
        const QString card = newCard();
        QByteArray bytes;
        if (damage == "random") {
            bytes.resize(8192);
            QRandomGenerator generator(36);
            for (char &byte : bytes)
                byte = char(generator.bounded(256));
        } else if (damage == "cut") {
            // Inside the second track, before the first one is complete.
            const QByteArray whole = ReadAll(DatabaseOf(card));
            int tracksMet = 0;
            for (const DatabaseFixture::Record &record : DatabaseFixture::Walk(whole)) {
                if (record.tag == "tihm" && ++tracksMet == 2)
                    bytes = whole.left(record.offset + 20);
            }
            QVERIFY(!bytes.isEmpty());
        }
        WriteAll(DatabaseOf(card), bytes);
        if (copyBefore)
            WriteAll(DatabaseOf(card) + ".damaged", "older copy");
        const QString added = musicToAdd().first();

        const Run run = RunBrindleDb({"update", card, "--ini", ini(), "--add", added, "--playlist", "P"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QStringList errorLines = run.err.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(errorLines.size(), 1);
        QVERIFY2(errorLines.first().contains("E:\\iTunes\\iTunes_Control\\iTunes\\iTunesDB"), qPrintable(run.err));
        QVERIFY2(errorLines.first().contains("iTunesDB.damaged"), qPrintable(run.err));
        QCOMPARE(CardPaths(run.out, {"copied", "converted"}).keys(), QStringList({added}));

        const QString copy = DatabaseOf(card) + (copyBefore ? ".damaged-2" : ".damaged");
        QCOMPARE(ReadAll(copy), bytes);
        if (copyBefore)
            QCOMPARE(ReadAll(DatabaseOf(card) + ".damaged"), QByteArray("older copy"));

        const Run read = RunBrindleDb({"read", DatabaseOf(card), "--drive", "E"});
        QCOMPARE(read.exitCode, 0);
        const qsizetype tracks = read.out.filter(QRegularExpression("^\\d+\t")).size();
        QVERIFY(tracks > 1);
        const QStringList playlists = read.out.filter(QRegularExpression("^playlist\t"));
        QCOMPARE(playlists.size(), 2);
        const QStringList allMusic = playlists.at(0).split('\t');
        QCOMPARE(allMusic.at(1), QStringLiteral("All music"));
        QCOMPARE(allMusic.at(2).split(',').size(), tracks);
        QCOMPARE(playlists.at(1).split('\t').at(1), QStringLiteral("P"));
        QCOMPARE(playlists.at(1).split('\t').at(2).split(',').size(), 1);
    }

    // Every file the add leaves out gets a "skipped" line with its reason, in a dry run as in a
    // run, and the add goes on: a named file that is no music, and in an added folder a named
    // pipe, a name that is not UTF-8 and a file that is no MP3. A name that is not UTF-8 given on
    // the command line is named as such, not refused as missing.
    void filesTheAddLeavesOutAreNamed()
    {
        const QString card = newCard();
        const QString settings = ini();
        QTemporaryDir pc;
        const QString folder = pc.filePath("folder");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(AudioFixture::WriteWav(pc.filePath("tone.wav"), 1));
        QVERIFY(AudioFixture::MakeMp3(pc.filePath("tone.wav"), folder + "/good.mp3", {"-b", "128"}));
        WriteAll(pc.filePath("readme.txt"), "Read me.\n");
        WriteAll(folder + "/notes.mp3", "Not audio.\n");
        QVERIFY(::mkfifo(QFile::encodeName(folder + "/pipe.mp3").constData(), 0644) == 0);
        // Names that are not UTF-8, which no QString can spell: made through their bytes.
        const QByteArray mp3 = ReadAll(folder + "/good.mp3");
        for (const QByteArray &name :
             {QFile::encodeName(folder) + "/caf\xe9.mp3", QFile::encodeName(pc.path()) + "/Mot\xf6rhead.mp3"}) {
            FILE *raw = std::fopen(name.constData(), "wb");
            QVERIFY(raw);
            QCOMPARE(std::fwrite(mp3.constData(), 1, size_t(mp3.size()), raw), size_t(mp3.size()));
            QCOMPARE(std::fclose(raw), 0);
        }

        // The shell hands over the raw bytes of the last --add, which a QProcess argument cannot.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PC", pc.path());
        process.setProcessEnvironment(environment);
        process.start("sh",
                      {"-c", "exec \"$0\" \"$@\" \"$(printf '%s/Mot\\366rhead.mp3' \"$PC\")\"", Tool(), "update", card,
                       "--ini", settings, "--add", pc.filePath("readme.txt"), "--add", folder, "--dry-run", "--add"});
        QVERIFY(process.waitForFinished(300000));
        const QStringList out = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, qPrintable(err));

        QMap<QString, QString> reasons; // the reason of each skipped line, by source
        for (const QString &line : out) {
            const QStringList fields = line.split('\t');
            if (fields.size() == 5 && fields.at(0) == "skipped")
                reasons.insert(fields.at(1), fields.at(4));
        }
        const QString cafe = folder + "/caf\\xE9.mp3";
        const QString band = pc.filePath("Mot\\xF6rhead.mp3");
        QCOMPARE(reasons.keys(),
                 QStringList({band, cafe, folder + "/notes.mp3", folder + "/pipe.mp3", pc.filePath("readme.txt")}));
        QVERIFY2(reasons.value(pc.filePath("readme.txt")).contains("is not a music file"), qPrintable(out.join('\n')));
        QVERIFY(reasons.value(folder + "/pipe.mp3").contains("a named pipe"));
        QVERIFY(reasons.value(folder + "/notes.mp3").contains("holds no MPEG audio frame"));
        QVERIFY(reasons.value(cafe).contains("has a name in another encoding"));
        QVERIFY(reasons.value(band).contains("has a name in another encoding"));
        QCOMPARE(CardPaths(out, {"copy", "convert"}).keys(), QStringList{folder + "/good.mp3"});
    }

    // The window's update (its scan, intake and update run in this process) and the command give
    // the same database for the same card and files.
    void windowAndCommandWriteTheSameDatabase()
    {
        const QString windowCard = newCard();
        const QString commandCard = newCard();
        const QString settings = ini();

        const Run run = RunBrindleDb({"update", commandCard, "--ini", settings, "--add", demo_.computerFolder});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));

        DriveTable::Instance().setDrive('E', windowCard);
        TrackStore store;
        FakeUi ui;
        Settings options = DefaultSettings(ProgramPaths::ForFolders(dir_.path(), AudioFixture::BinDir()));
        options.lame = "lame";
        options.aacd = AudioFixture::Tool("brindle-aacd");
        options.aacp = AudioFixture::Tool("brindle-aacp");
        PhoneScan scan(store, ui);
        QVERIFY(scan.ScanMobile('E', {true, true, IntakeSettingsOf(options)}));
        scan.waitForFinished();
        FileIntake intake(store, ui, IntakeSettingsOf(options));
        intake.AddFilesToTracklist(musicToAdd(), true);
        RunGate gate;
        UpdateRun update(store, ui);
        QSignalSpy finished(&update, &UpdateRun::finished);
        QVERIFY(update.Start(UploadSettingsOf(options, 'E'), gate.enter(RunGate::Kind::Background, "Update mobile")));
        QVERIFY(finished.wait(300000));
        QVERIFY(finished.first().first().value<WorkerOutcome>().done());
        DriveTable::Instance().removeDrive('E');

        QCOMPARE(DatabaseFixture::WithoutRandomBytes(ReadAll(DatabaseOf(commandCard))),
                 DatabaseFixture::WithoutRandomBytes(ReadAll(DatabaseOf(windowCard))));
    }
};

BRINDLE_TEST(DbUpdateToolTest)
#include "DbUpdateToolTest.moc"
