// The upload conversion worker (ConvertForUpload) with the real lame, brindle-aacd and
// brindle-aacp on short files made at test time, converting into a folder that stands for the card.

#include "common/AudioFixture.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "common/UploadFixture.h"

#include "platform/FileCopy.h"
#include "transfer/ThreadConvertA.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

class ConvertForUploadTest : public QObject
{
    Q_OBJECT

private slots:
    // 192 and 320 above MaxBitrate 128 are converted onto the card; 128 is left to the copy worker.
    void convertsRowsAboveMaxBitrate()
    {
        UploadFixture f;
        QVERIFY(f.valid());
        const QString a = f.makeMp3("a.mp3", 192);
        const QString b = f.makeMp3("b.mp3", 128);
        const QString c = f.makeMp3("c.mp3", 320);
        QVERIFY(!a.isEmpty() && !b.isEmpty() && !c.isEmpty());
        UploadJob job = UploadFixture::Job(
            {UploadFixture::Row(1, a, "192"), UploadFixture::Row(2, b, "128"), UploadFixture::Row(3, c, "320")});
        ThreadConvertA worker;
        const auto r = UploadFixture::RunWorker(worker, job);
        QVERIFY2(r.outcome.done(), qPrintable(r.outcome.reason()));
        QCOMPARE(r.failedFiles, 0);
        QCOMPARE(r.overallMaximum, 200);
        QCOMPARE(r.overallPosition, 200);
        QCOMPARE(r.edits.size(), 2);
        QCOMPARE(r.edit(1).fileName, QString("E:\\mobile\\audio\\a.mp3"));
        QCOMPARE(r.edit(1).bitRate, QString("128"));
        QCOMPARE(r.edit(1).size, QString::number(QFileInfo(f.uploaded("a.mp3")).size()));
        QCOMPARE(r.edit(3).fileName, QString("E:\\mobile\\audio\\c.mp3"));
        QCOMPARE(r.edit(2).id, TrackTable::RowId(0));
        QCOMPARE(f.uploadFolderFiles(), QStringList({"a.mp3", "c.mp3"}));
        QCOMPARE(r.log, QStringList({"Encoding file: a.mp3", "Copying file: a.mp3", "a.mp3 was converted",
                                     "Encoding file: c.mp3", "Copying file: c.mp3", "c.mp3 was converted"}));
        QVERIFY(r.progress.contains(100));
        // The work files are gone; the sources stay on the PC.
        QVERIFY(f.workLeftovers().isEmpty());
        QVERIFY(QFile::exists(a));
    }

    void autoEncodeOffConvertsNothing()
    {
        UploadFixture f;
        const QString a = f.makeMp3("a.mp3", 192);
        UploadJob job = UploadFixture::Job({UploadFixture::Row(1, a, "192")});
        job.settings.autoEncode = false;
        ThreadConvertA worker;
        const auto r = UploadFixture::RunWorker(worker, job);
        QVERIFY(r.outcome.done());
        QVERIFY(r.edits.isEmpty());
        QCOMPARE(r.overallMaximum, 0);
        QVERIFY(f.uploadFolderFiles().isEmpty());
    }

    // Rename on: the name comes from the template, with the target's extension; a name another
    // row's file has gets " (2)".
    void renameOnNamesTheFileFromTheTemplate()
    {
        UploadFixture f;
        const QString a = f.makeMp3("x.mp3", 192);
        UploadRow row = UploadFixture::Row(1, a, "192");
        row.renamedName = "Группа - Песня.mp3";
        UploadJob job = UploadFixture::Job({row, row});
        job.rows[1].id = 2;
        job.settings.rename = true;
        job.names = std::make_shared<FreeNames>(QStringList{"группа - песня.MP3"});
        ThreadConvertA worker;
        const auto r = UploadFixture::RunWorker(worker, job);
        QVERIFY2(r.outcome.done(), qPrintable(r.outcome.reason()));
        QCOMPARE(r.edit(1).fileName, QString("E:\\mobile\\audio\\Группа - Песня (2).mp3"));
        QCOMPARE(r.edit(2).fileName, QString("E:\\mobile\\audio\\Группа - Песня (3).mp3"));
        QVERIFY(r.log.contains("Группа - Песня.mp3 is already used on the mobile; the file is saved as "
                               "Группа - Песня (2).mp3."));
    }

    // An M4A source: AACD decodes it to c:\temp.wav, LAME encodes that; the WAV file goes.
    void m4aSourceBecomesMp3()
    {
        UploadFixture f;
        const QString m4a = f.makeM4a("song.m4a", 1.5);
        QVERIFY(!m4a.isEmpty());
        UploadJob job = UploadFixture::Job({UploadFixture::Row(1, m4a, "256")});
        ThreadConvertA worker;
        const auto r = UploadFixture::RunWorker(worker, job);
        QVERIFY2(r.outcome.done(), qPrintable(r.outcome.reason() + r.log.join('\n')));
        QCOMPARE(r.edit(1).fileName, QString("E:\\mobile\\audio\\song.mp3"));
        QVERIFY(QFile::exists(f.uploaded("song.mp3")));
        QVERIFY(f.workLeftovers().isEmpty());
        QVERIFY(!r.log.join('\n').contains("Decoding"));
    }

    // An MP3 source with the AAC target: LAME decodes (logged), AACP encodes, the bit rate comes
    // from the new file's size and the decoder's play time.
    void mp3SourceBecomesAac()
    {
        UploadFixture f;
        const QString a = f.makeMp3("x.mp3", 192, 2.0);
        UploadJob job = UploadFixture::Job({UploadFixture::Row(1, a, "192")});
        job.settings.encoder.targetFormat = EncoderSettings::Format::Aac;
        job.settings.encoder.aacBitrate = "64";
        ThreadConvertA worker;
        const auto r = UploadFixture::RunWorker(worker, job);
        QVERIFY2(r.outcome.done(), qPrintable(r.outcome.reason() + r.log.join('\n')));
        QCOMPARE(r.log, QStringList({"Decoding file: x.mp3", "Encoding file: x.mp3", "x.m4a was converted"}));
        const qint64 size = QFileInfo(f.uploaded("x.m4a")).size();
        QVERIFY(size > 0);
        QCOMPARE(r.edit(1).fileName, QString("E:\\mobile\\audio\\x.m4a"));
        QCOMPARE(r.edit(1).bitRate, QString::number((size / 1024) * 8 / 2));
        QVERIFY(f.workLeftovers().isEmpty());
    }

    // An AAC encoder that writes no sound: the failure names the user's file, not the work file
    // the new one was read from.
    void anAacResultWithoutSoundNamesTheUsersFile()
    {
        UploadFixture f;
        const QString a = f.makeMp3("x.mp3", 192, 1.0);
        UploadJob job = UploadFixture::Job({UploadFixture::Row(1, a, "192")});
        job.settings.encoder.targetFormat = EncoderSettings::Format::Aac;
        job.settings.programs.aacp =
            AudioFixture::WriteScript(f.work.filePath("aacp"), "for last; do :; done\necho garbage > \"$last\"\n");
        ThreadConvertA worker;
        const auto r = UploadFixture::RunWorker(worker, job);
        QVERIFY(r.outcome.done());
        QCOMPARE(r.failedFiles, 1);
        const QString line = r.log.filter("was not converted").value(0);
        QVERIFY2(line.startsWith("x.mp3 was not converted: The new file cannot be read: ") &&
                     !line.contains("temp.m4a") && line.count("x.mp3") == 1,
                 qPrintable(r.log.join('\n')));
    }

    // A file the encoder cannot read is logged as a failure with its name and reason; the next
    // file is still converted; a missing source is reported and its row left alone.
    void aFailedFileDoesNotEndTheRun()
    {
        UploadFixture f;
        const QString bad = f.makeFile("bad.mp3", 1000);
        const QString good = f.makeMp3("good.mp3", 192);
        UploadJob job = UploadFixture::Job({UploadFixture::Row(1, bad, "192"),
                                            UploadFixture::Row(2, f.pc.filePath("gone.mp3"), "192"),
                                            UploadFixture::Row(3, good, "192")});
        ThreadConvertA worker;
        const auto r = UploadFixture::RunWorker(worker, job);
        QVERIFY(r.outcome.done());
        QCOMPARE(r.failedFiles, 2);
        QCOMPARE(r.edits.size(), 1);
        QCOMPARE(r.edits.first().id, TrackTable::RowId(3));
        const QString log = r.log.join('\n');
        QVERIFY2(log.contains("bad.mp3 was not converted: "), qPrintable(log));
        QVERIFY(log.contains("gone.mp3 is not there any more"));
        QVERIFY(!log.contains("bad.mp3 was converted"));
        QCOMPARE(f.uploadFolderFiles(), QStringList{"good.mp3"});
    }

    // Abort while LAME runs: the program is ended (not merely no longer followed), its partial
    // output is removed and no further file is started.
    void abortEndsTheEncoder()
    {
        UploadFixture f;
        const QString pidFile = f.work.filePath("lame.pid");
        // A stand-in for lame that writes part of its output and then takes its time.
        const QString lame =
            AudioFixture::WriteScript(f.work.filePath("slowlame"),
                                      QStringLiteral("echo $$ > '%1'\nfor last; do :; done\necho partial > \"$last\"\n"
                                                     "echo '   1/9 (11%)| x' >&2\nexec sleep 60\n")
                                          .arg(pidFile)
                                          .toUtf8());
        const QString a = f.makeFile("a.mp3", 5000);
        const QString b = f.makeFile("b.mp3", 5000);
        UploadJob job = UploadFixture::Job({UploadFixture::Row(1, a, "192"), UploadFixture::Row(2, b, "192")});
        job.settings.programs.lame = lame;

        ThreadConvertA worker;
        QStringList log;
        connect(&worker, &UploadWorker::logLine, this, [&](const QString &line) { log << line; });
        QSignalSpy finished(&worker, &UploadWorker::finished);
        QVERIFY(worker.start(job));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(f.workFile("temp.mp3")).size() > 0, 20000);
        worker.cancel();
        QVERIFY(finished.wait(20000));
        QVERIFY(finished.first().at(0).value<WorkerOutcome>().aborted());
        QCOMPARE(log, QStringList{"Encoding file: a.mp3"});
        QVERIFY(f.workLeftovers().isEmpty());
        QVERIFY(f.uploadFolderFiles().isEmpty());
#ifdef Q_OS_UNIX
        const int pid = FileFixture::ReadAll(pidFile).trimmed().toInt();
        QVERIFY(pid > 0);
        QVERIFY(::kill(pid, 0) != 0); // ended
#endif
    }
};

BRINDLE_TEST(ConvertForUploadTest)
#include "ConvertForUploadTest.moc"
