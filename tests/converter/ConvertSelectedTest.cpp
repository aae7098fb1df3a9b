// The "Convert selected..." worker with the real lame, brindle-aacd and brindle-aacp on short
// files made at test time: into a folder, in place of the sources, and every way a conversion can
// go wrong without costing a source file.

#include "common/AudioFixture.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "common/UploadFixture.h"

#include "converter/ThreadConvertNow.h"
#include "intake/Mp3Track.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

namespace {

SelectedRow Row(TrackTable::RowId id, const QString &path)
{
    SelectedRow row;
    row.id = id;
    row.fileName = path;
    row.artist = "Artist";
    row.title = "Title " + QString::number(id);
    row.album = "Album";
    row.time = "0:01";
    row.size = QString::number(QFileInfo(path).size());
    return row;
}

// CBR 128 MP3 from the options dialog's set into `folder` with the real programs.
ConvertSelectedJob Job(std::vector<SelectedRow> rows, const QString &folder)
{
    ConvertSelectedJob job;
    job.rows = std::move(rows);
    job.settings.programs = UploadFixture::Programs();
    job.settings.aacInfo.aacd = job.settings.programs.aacd;
    job.settings.replaceSource = false;
    job.settings.destinationFolder = folder;
    // One file at a time, so that the log follows the rows.
    job.settings.parallelConversions = 1;
    return job;
}

UploadFixture::Recorded Run(ThreadConvertNow &worker, ConvertSelectedJob job)
{
    return UploadFixture::Record(worker, [&] { return worker.start(std::move(job)); });
}

// The files of a folder, hidden ones (temporary names) included.
QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class ConvertSelectedTest : public QObject
{
    Q_OBJECT

private slots:
    // Two MP3s, CBR 128, into a folder that does not exist yet: the new files take the sources'
    // names, the rows point at them with the new bit rate and size, the log has two lines a file.
    void twoMp3sIntoAFolder()
    {
        UploadFixture f;
        QVERIFY(f.valid());
        const QString a = f.makeMp3("a.mp3", 192);
        const QString b = f.makeMp3("b.mp3", 192);
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        const QByteArray aBytes = FileFixture::ReadAll(a);
        const QString out = f.pc.filePath("Converted/new");

        ThreadConvertNow worker;
        const auto r = Run(worker, Job({Row(1, a), Row(2, b)}, out));
        QVERIFY2(r.outcome.done(), qPrintable(r.outcome.reason() + r.log.join('\n')));
        QCOMPARE(r.failedFiles, 0);
        QCOMPARE(r.log, QStringList({"Encoding file: a.mp3", "a.mp3 was converted", "Encoding file: b.mp3",
                                     "b.mp3 was converted"}));
        QCOMPARE(FilesIn(out), QStringList({"a.mp3", "b.mp3"}));
        for (const auto &[id, name] : {std::pair{1, "a.mp3"}, std::pair{2, "b.mp3"}}) {
            const RowEdit edit = r.edit(TrackTable::RowId(id));
            QCOMPARE(edit.fileName, out + "/" + name);
            QCOMPARE(edit.bitRate, QString("128"));
            QCOMPARE(edit.size, QString::number(QFileInfo(edit.fileName).size()));
            QCOMPARE(ReadMp3Info(edit.fileName).row.bitRate, 128);
        }
        QCOMPARE(FileFixture::ReadAll(a), aBytes);
        QVERIFY(FilesIn(f.work.path()).isEmpty());
        QVERIFY(r.progress.contains(100));
    }

    // The custom set's VBR 96 to 160 ("-v -b96 -B 160") gives BitRate 128.
    void vbrRangeGivesItsMiddle()
    {
        UploadFixture f;
        const QString a = f.makeMp3("a.mp3", 192);
        ConvertSelectedJob job = Job({Row(1, a)}, f.pc.filePath("out"));
        job.settings.encoder.customSetOfConvertSelected = true;
        job.settings.encoder.mp3BitrateMode = EncoderSettings::Mp3BitrateMode::Vbr;
        job.settings.encoder.mp3MinBitrate = "96";
        job.settings.encoder.mp3MaxBitrate = "160";
        ThreadConvertNow worker;
        const auto r = Run(worker, job);
        QVERIFY2(r.outcome.done() && r.failedFiles == 0, qPrintable(r.log.join('\n')));
        QCOMPARE(r.edit(1).bitRate, QString("128"));
    }

    // An M4A source with the MP3 target: decoded to the WAV work file (no log line), which is
    // gone afterwards; the new name ends in ".mp3".
    void m4aBecomesMp3()
    {
        UploadFixture f;
        const QString m4a = f.makeM4a("song.m4a", 1.5);
        QVERIFY(!m4a.isEmpty());
        const QString out = f.pc.filePath("out");
        ThreadConvertNow worker;
        const auto r = Run(worker, Job({Row(1, m4a)}, out));
        QVERIFY2(r.outcome.done() && r.failedFiles == 0, qPrintable(r.log.join('\n')));
        QCOMPARE(r.log, QStringList({"Encoding file: song.m4a", "song.mp3 was converted"}));
        QCOMPARE(r.edit(1).fileName, out + "/song.mp3");
        QCOMPARE(ReadMp3Info(out + "/song.mp3").row.bitRate, 128);
        QVERIFY(FilesIn(f.work.path()).isEmpty());
        QVERIFY(QFile::exists(m4a));
    }

    // An MP3 source with the AAC target: LAME decodes (logged), AACP encodes, and the bit rate
    // comes from the new file's size and play time; a play time of 0 s gives "0".
    void mp3BecomesAac_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("wholeSeconds");
        QTest::newRow("two seconds") << 2.0 << 2;
        QTest::newRow("under one second") << 0.4 << 0;
    }
    void mp3BecomesAac()
    {
        QFETCH(double, seconds);
        QFETCH(int, wholeSeconds);
        UploadFixture f;
        const QString x = f.makeMp3("x.mp3", 192, seconds);
        const QString out = f.pc.filePath("out");
        ConvertSelectedJob job = Job({Row(1, x)}, out);
        job.settings.encoder.targetFormat = EncoderSettings::Format::Aac;
        job.settings.encoder.aacBitrate = "64";
        ThreadConvertNow worker;
        const auto r = Run(worker, job);
        QVERIFY2(r.outcome.done() && r.failedFiles == 0, qPrintable(r.log.join('\n')));
        QCOMPARE(r.log, QStringList({"Decoding file: x.mp3", "Encoding file: x.mp3", "x.m4a was converted"}));
        const qint64 size = QFileInfo(out + "/x.m4a").size();
        QVERIFY(size > 0);
        QCOMPARE(r.edit(1).fileName, out + "/x.m4a");
        QCOMPARE(r.edit(1).size, QString::number(size));
        QCOMPARE(r.edit(1).bitRate, QString::number(wholeSeconds > 0 ? (size / 1024) * 8 / wholeSeconds : 0));
        QVERIFY(FilesIn(f.work.path()).isEmpty());
    }

    // "Replace source files": the new file takes the source's place (same format) or the
    // source goes once the new file is beside it (new format); nothing else is left in the folder.
    // The folder's name has blanks and Cyrillic letters.
    void replaceSourceFiles_data()
    {
        QTest::addColumn<bool>("toAac");
        QTest::addColumn<QString>("newName");
        QTest::newRow("same format") << false << "x.mp3";
        QTest::newRow("format change") << true << "x.m4a";
    }
    void replaceSourceFiles()
    {
        QFETCH(bool, toAac);
        QFETCH(QString, newName);
        UploadFixture f;
        const QString x = f.makeMp3("Папка с песнями/x.mp3", 192);
        QVERIFY(!x.isEmpty());
        const QString folder = QFileInfo(x).path();
        const QByteArray before = FileFixture::ReadAll(x);
        ConvertSelectedJob job = Job({Row(1, x)}, QString());
        job.settings.replaceSource = true;
        if (toAac)
            job.settings.encoder.targetFormat = EncoderSettings::Format::Aac;
        ThreadConvertNow worker;
        const auto r = Run(worker, job);
        QVERIFY2(r.outcome.done() && r.failedFiles == 0, qPrintable(r.log.join('\n')));
        QCOMPARE(FilesIn(folder), QStringList{newName});
        QCOMPARE(r.edit(1).fileName, folder + "/" + newName);
        QVERIFY(FileFixture::ReadAll(folder + "/" + newName) != before);
        if (!toAac)
            QCOMPARE(ReadMp3Info(x).row.bitRate, 128);
    }

    // An encoder that fails, writes nothing, writes an empty file, writes no sound or a file cut
    // short, and a program that cannot be started: the source stays byte for byte, its row is not
    // touched, the log names the file and the reason, and the run goes on.
    void failedConversionKeepsTheSource_data()
    {
        QTest::addColumn<bool>("toAac");
        QTest::addColumn<QByteArray>("script"); // the encoder; empty: a program that is not there
        QTest::addColumn<QString>("reason");
        const QByteArray last = "for last; do :; done\n";
        QTest::newRow("exits with an error") << false << QByteArray("exit 3\n") << "failed (exit code 3)";
        QTest::newRow("writes nothing") << false << QByteArray("exit 0\n") << "The encoder wrote no file.";
        QTest::newRow("writes an empty file") << false << last + ": > \"$last\"\n"
                                              << "The encoder wrote no file.";
        QTest::newRow("writes no sound") << false << last + "echo garbage > \"$last\"\n"
                                         << "The new file cannot be read: it holds no MP3 sound.";
        QTest::newRow("AAC without sound") << true << last + "echo garbage > \"$last\"\n"
                                           << "x.mp3 was not converted: The new file cannot be read: ";
        QTest::newRow("cut short") << false << AudioFixture::CutShortLame(60) << "The new file is cut short: it holds ";
        QTest::newRow("cut short, no Info header")
            << false << AudioFixture::CutShortLame(33, {"-t"}) << "The new file plays ";
        QTest::newRow("cannot be started") << false << QByteArray() << "Cannot find the program";
    }
    void failedConversionKeepsTheSource()
    {
        QFETCH(bool, toAac);
        QFETCH(QByteArray, script);
        QFETCH(QString, reason);
        UploadFixture f;
        // Long enough that a third of either file plays seconds less than its source.
        const QString x = f.makeMp3("x.mp3", 192, 6.0);
        const QString good = f.makeMp3("good.mp3", 192, 6.0);
        const QByteArray before = FileFixture::ReadAll(x);
        const QString program = script.isEmpty() ? f.work.filePath("no-such-encoder")
                                                 : AudioFixture::WriteScript(f.work.filePath("encoder"), script);
        ConvertSelectedJob job = Job({Row(1, x), Row(2, good)}, QString());
        job.settings.replaceSource = true;
        if (toAac) {
            job.settings.encoder.targetFormat = EncoderSettings::Format::Aac;
            job.settings.programs.aacp = program;
        } else {
            job.settings.programs.lame = program;
        }
        ThreadConvertNow worker;
        const auto r = Run(worker, job);
        QVERIFY(r.outcome.done());
        QCOMPARE(r.failedFiles, 2);
        QVERIFY(r.edits.isEmpty());
        QCOMPARE(FileFixture::ReadAll(x), before);
        QCOMPARE(FilesIn(f.pc.path()), QStringList({"good.mp3", "x.mp3"}));
        const QString line = r.log.filter("x.mp3 was not converted: ").value(0);
        QVERIFY2(line.contains(reason) && line.endsWith("The file and its track are left as they were."),
                 qPrintable(r.log.join('\n')));
        // The line names the user's file only, never the temporary file the new one was checked in.
        QVERIFY2(!line.contains(".brindle-part") && !line.contains("temp.m4a") && line.count("x.mp3") == 1,
                 qPrintable(line));
        QVERIFY(r.log.join('\n').contains("good.mp3 was not converted: "));
        QVERIFY(f.workLeftovers().isEmpty());
    }

    // Abort in the middle of the second of three files: its encoder is ended, its partial output
    // and the work files are removed, and the first keeps its new row and file. One at a time,
    // the third file is never started; two at a time, it is converted beside the second before
    // the Abort. The abort's line names exactly the files left as they were.
    void abortInTheSecondOfThreeFiles_data()
    {
        QTest::addColumn<int>("atOnce");
        QTest::addColumn<QString>("abortLine");
        QTest::newRow("one at a time") << 1 << "Conversion aborted: 2 files are left as they were: b.mp3, c.mp3";
        QTest::newRow("two at a time") << 2 << "Conversion aborted: 1 file is left as it was: b.mp3";
    }

    void abortInTheSecondOfThreeFiles()
    {
        QFETCH(int, atOnce);
        QFETCH(QString, abortLine);
        UploadFixture f;
        const QString pidFile = f.work.filePath("lame.pid");
        const QString lame = AudioFixture::WriteScript(
            f.work.filePath("lame-stalls-on-b"),
            QStringLiteral("case \"$*\" in *b.mp3*)\n"
                           "  echo $$ > '%1'; for last; do :; done; echo partial > \"$last\"\n"
                           "  echo '   1/9 (11%)| x' >&2; exec sleep 60;;\n"
                           "esac\nexec lame \"$@\"\n")
                .arg(pidFile)
                .toUtf8());
        const QString a = f.makeMp3("a.mp3", 192);
        const QString b = f.makeMp3("b.mp3", 192);
        const QString c = f.makeMp3("c.mp3", 192);
        const QByteArray bBytes = FileFixture::ReadAll(b);
        const QByteArray cBytes = FileFixture::ReadAll(c);
        ConvertSelectedJob job = Job({Row(1, a), Row(2, b), Row(3, c)}, QString());
        job.settings.replaceSource = true;
        job.settings.programs.lame = lame;
        job.settings.parallelConversions = atOnce;
        const bool cConverted = atOnce > 1;

        ThreadConvertNow worker;
        QStringList log;
        QList<RowEdit> edits;
        connect(&worker, &RowWorker::logLine, this, [&](const QString &line) { log << line; });
        connect(&worker, &ThreadConvertNow::rowEdited, this, [&](const RowEdit &edit) { edits << edit; });
        QSignalSpy finished(&worker, &RowWorker::finished);
        QVERIFY(worker.start(job));
        // Waits for the events the case means: the second file's encoder has started, and each
        // file that is to be done before the Abort is done.
        const int limitMs = 180000;
        QVERIFY(
            QTest::qWaitFor([&] { return QFile::exists(pidFile) && log.contains("a.mp3 was converted"); }, limitMs));
        if (cConverted)
            QVERIFY(QTest::qWaitFor([&] { return log.contains("c.mp3 was converted"); }, limitMs));
        worker.cancel();
        QVERIFY(finished.wait(limitMs));
        QVERIFY(finished.first().at(0).value<WorkerOutcome>().aborted());
        QCOMPARE(edits.size(), cConverted ? 2 : 1);
        QCOMPARE(edits.first().id, TrackTable::RowId(1));
        QCOMPARE(ReadMp3Info(a).row.bitRate, 128);
        QCOMPARE(FileFixture::ReadAll(b), bBytes);
        if (cConverted) {
            QCOMPARE(edits.last().id, TrackTable::RowId(3));
            QCOMPARE(ReadMp3Info(c).row.bitRate, 128);
        } else {
            QCOMPARE(FileFixture::ReadAll(c), cBytes);
            QVERIFY(!log.contains("Encoding file: c.mp3"));
        }
        QVERIFY2(log.contains("Encoding file: b.mp3"), qPrintable(log.join('\n')));
        QCOMPARE(log.last(), abortLine);
        QCOMPARE(log.filter("Conversion aborted").size(), 1);
        QCOMPARE(FilesIn(f.pc.path()), QStringList({"a.mp3", "b.mp3", "c.mp3"}));
        QCOMPARE(FilesIn(f.work.path()), QStringList({"lame-stalls-on-b", "lame.pid"}));
#ifdef Q_OS_UNIX
        const int pid = FileFixture::ReadAll(pidFile).trimmed().toInt();
        QVERIFY(pid > 0);
        QVERIFY(::kill(pid, 0) != 0); // ended
#endif
    }

    // A destination that exists and is not the source is never overwritten: the new file gets
    // " (2)" and the log names it.
    void existingDestinationIsKept_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("toAac");
        QTest::addColumn<QString>("existing");  // in the PC folder, holding "keep"
        QTest::addColumn<QString>("folder");    // the destination folder, below the PC folder
        QTest::addColumn<QStringList>("files"); // what the destination folder holds afterwards
        QTest::newRow("another file in the folder") << false << false << "out/a.mp3"
                                                    << "out" << QStringList({"a (2).mp3", "a.mp3"});
        QTest::newRow("the source's own folder")
            << false << false << QString() << "" << QStringList({"a (2).mp3", "a.mp3"});
        QTest::newRow("replacing, new extension taken") << true << true << "a.m4a"
                                                        << "" << QStringList({"a (2).m4a", "a.m4a"});
    }
    void existingDestinationIsKept()
    {
        QFETCH(bool, replace);
        QFETCH(bool, toAac);
        QFETCH(QString, existing);
        QFETCH(QString, folder);
        QFETCH(QStringList, files);
        UploadFixture f;
        const QString a = f.makeMp3("a.mp3", 192);
        if (!existing.isEmpty())
            FileFixture::WriteAll(f.pc.filePath(existing), "keep");
        const QByteArray source = FileFixture::ReadAll(a);
        const QString out = folder.isEmpty() ? f.pc.path() : f.pc.filePath(folder);
        ConvertSelectedJob job = Job({Row(1, a)}, out);
        job.settings.replaceSource = replace;
        if (toAac)
            job.settings.encoder.targetFormat = EncoderSettings::Format::Aac;
        ThreadConvertNow worker;
        const auto r = Run(worker, job);
        QVERIFY2(r.outcome.done() && r.failedFiles == 0, qPrintable(r.log.join('\n')));
        QCOMPARE(FilesIn(out), files);
        const QString wanted = files.last();
        const QString placed = files.first();
        QVERIFY(r.log.contains(QString("%1 already exists; the new file is saved as %2.").arg(wanted, placed)));
        QCOMPARE(r.edit(1).fileName, out + "/" + placed);
        QCOMPARE(FileFixture::ReadAll(out + "/" + wanted), existing.isEmpty() ? source : QByteArray("keep"));
    }

    // A destination folder that cannot be created ends the run before any program starts.
    void destinationThatCannotBeCreated()
    {
        UploadFixture f;
        const QString a = f.makeMp3("a.mp3", 192);
        FileFixture::WriteAll(f.pc.filePath("blocker"), "a file where a folder should be");
        ThreadConvertNow worker;
        const auto r = Run(worker, Job({Row(1, a)}, f.pc.filePath("blocker/out")));
        QVERIFY(r.outcome.failed());
        QCOMPARE(r.outcome.reason(),
                 "The folder " + f.pc.filePath("blocker/out") + " cannot be created; nothing was converted.");
        QVERIFY(r.log.isEmpty());
        QVERIFY(r.edits.isEmpty());
    }
};

BRINDLE_TEST(ConvertSelectedTest)
#include "ConvertSelectedTest.moc"
