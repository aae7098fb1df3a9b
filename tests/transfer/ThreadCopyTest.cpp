// The copy worker of the update run on a folder that stands for the card.

#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "common/UploadFixture.h"

#include "platform/FileCopy.h"
#include "transfer/ThreadCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

class ThreadCopyTest : public QObject
{
    Q_OBJECT

private slots:
    void rowsOnThePhoneAreNotCopied()
    {
        UploadFixture f;
        UploadJob job = UploadFixture::Job({UploadFixture::Row(1, "E:\\mobile\\audio\\a.mp3", "128")});
        ThreadCopy worker;
        const auto r = UploadFixture::RunWorker(worker, job);
        QVERIFY(r.outcome.done());
        QVERIFY(r.edits.isEmpty());
        QVERIFY(r.log.isEmpty());
        QCOMPARE(r.overallMaximum, 0);
    }

    // Rename on: the file gets the template's name; the log names the source. A row left to
    // conversion is not touched.
    void copiesUnderTheTemplateName()
    {
        UploadFixture f;
        const QString x = f.makeFile("x.mp3", 1000);
        const QString y = f.makeFile("y.mp3", 1000);
        UploadRow row = UploadFixture::Row(1, x, "128");
        row.renamedName = "A - B.mp3";
        UploadJob job = UploadFixture::Job({row, UploadFixture::Row(2, y, "192")});
        job.settings.rename = true;
        ThreadCopy worker;
        const auto r = UploadFixture::RunWorker(worker, job);
        QVERIFY(r.outcome.done());
        QCOMPARE(r.failedFiles, 0);
        QCOMPARE(r.edits.size(), 1);
        QCOMPARE(r.edit(1).fileName, QString("E:\\mobile\\audio\\A - B.mp3"));
        QCOMPARE(r.log, QStringList({"Copying file: x.mp3", "E:\\mobile\\audio\\A - B.mp3 was successfully copied"}));
        QCOMPARE(f.uploadFolderFiles(), QStringList{"A - B.mp3"});
        QCOMPARE(r.overallMaximum, 100);
        QCOMPARE(r.overallPosition, 100);
        QCOMPARE(r.progress.last(), 100);
    }

    // Already there under its own name with the same size: re-pointed, not copied. With another
    // size the file is replaced by a complete copy.
    void alreadyPresentFilesAreTaken()
    {
        UploadFixture f;
        const QString same = f.makeFile("same.mp3", 500);
        const QString other = f.makeFile("other.mp3", 700);
        FileFixture::WriteAll(f.uploaded("same.mp3"), QByteArray(500, 'y'));
        FileFixture::WriteAll(f.uploaded("other.mp3"), QByteArray(10, 'y'));
        UploadJob job = UploadFixture::Job({UploadFixture::Row(1, same, "128"), UploadFixture::Row(2, other, "128")});
        ThreadCopy worker;
        const auto r = UploadFixture::RunWorker(worker, job);
        QVERIFY(r.outcome.done());
        QCOMPARE(r.edit(1).fileName, QString("E:\\mobile\\audio\\same.mp3"));
        QCOMPARE(r.edit(2).fileName, QString("E:\\mobile\\audio\\other.mp3"));
        QCOMPARE(r.log.first(), QString("No sense to copy same.mp3. Same file already exists."));
        QCOMPARE(FileFixture::ReadAll(f.uploaded("same.mp3")), QByteArray(500, 'y'));
        QCOMPARE(FileFixture::ReadAll(f.uploaded("other.mp3")), QByteArray(700, 'x'));
        QCOMPARE(r.overallMaximum, 100);
    }

    // A name that another row's file has, or that this run placed already, gets " (2)".
    void takenNamesGetAFreeName()
    {
        UploadFixture f;
        const QString one = f.makeFile("one/song.mp3", 100);
        const QString two = f.makeFile("two/song.mp3", 200);
        QVERIFY(!one.isEmpty() && !two.isEmpty());
        FileFixture::WriteAll(f.uploaded("song.mp3"), "another row's file");
        UploadJob job = UploadFixture::Job({UploadFixture::Row(1, one, "128"), UploadFixture::Row(2, two, "128")});
        job.names = std::make_shared<FreeNames>(QStringList{"song.mp3"});
        ThreadCopy worker;
        const auto r = UploadFixture::RunWorker(worker, job);
        QVERIFY(r.outcome.done());
        QCOMPARE(r.edit(1).fileName, QString("E:\\mobile\\audio\\song (2).mp3"));
        QCOMPARE(r.edit(2).fileName, QString("E:\\mobile\\audio\\song (3).mp3"));
        QCOMPARE(FileFixture::ReadAll(f.uploaded("song.mp3")), QByteArray("another row's file"));
        QCOMPARE(QFileInfo(f.uploaded("song (3).mp3")).size(), 200);
    }

    // CheckFreeSpace on: a file larger than the free space sends its row to the deleted list and
    // the next row is still copied.
    void noSpaceMovesTheRowToTheDeletedList()
    {
        UploadFixture f;
        const QString big = f.makeFile("big.mp3", 5000);
        const QString small = f.makeFile("small.mp3", 100);
        UploadJob job = UploadFixture::Job({UploadFixture::Row(1, big, "128"), UploadFixture::Row(2, small, "128")});
        job.settings.checkFreeSpace = true;
        ThreadCopy worker;
        worker.setDriveSpaceSource([](QChar) { return qint64(1000); });
        const auto r = UploadFixture::RunWorker(worker, job);
        QVERIFY(r.outcome.done());
        QCOMPARE(r.edit(1).kind, RowEdit::Kind::MoveToDeleted);
        QCOMPARE(r.edit(2).fileName, QString("E:\\mobile\\audio\\small.mp3"));
        QVERIFY(r.log.contains("Not enough space! Skeeping file big.mp3"));
        QCOMPARE(f.uploadFolderFiles(), QStringList{"small.mp3"});
    }

    // The card keeps room for the database: copying stops before the free space would fall
    // below it, with a message, and what landed stays.
    void roomForTheDatabaseIsKept()
    {
        UploadFixture f;
        const QString a = f.makeFile("a.mp3", 100);
        const QString b = f.makeFile("b.mp3", 100);
        UploadJob job = UploadFixture::Job({UploadFixture::Row(1, a, "128"), UploadFixture::Row(2, b, "128")});
        ThreadCopy worker;
        std::atomic<qint64> free{10000 + 150};
        worker.setDriveSpaceSource([&free](QChar) { return free.fetch_sub(100); });
        worker.setReservedBytes(10000);
        const auto r = UploadFixture::RunWorker(worker, job);
        QVERIFY(r.outcome.done());
        QCOMPARE(r.failedFiles, 1);
        QCOMPARE(r.edits.size(), 1);
        QVERIFY(r.log.contains("Copying stopped: the mobile must keep 10 Kbytes free for its database."));
        QCOMPARE(f.uploadFolderFiles(), QStringList{"a.mp3"});
        QCOMPARE(r.fates.size(), 2);
        QCOMPARE(r.fates.at(1).action, FileFate::Action::Failed);
        QCOMPARE(r.fates.at(1).source, b);
        QVERIFY(r.fates.at(1).reason.contains("keep 10 Kbytes free"));
    }

    // Each file's fate is reported once, with where it went or why it did not.
    void everyFileGetsItsFate()
    {
        UploadFixture f;
        const QString same = f.makeFile("same.mp3", 500);
        const QString gone = f.pc.filePath("gone.mp3");
        const QString big = f.makeFile("big.mp3", 5000);
        const QString small = f.makeFile("small.mp3", 100);
        FileFixture::WriteAll(f.uploaded("same.mp3"), QByteArray(500, 'y'));
        UploadJob job = UploadFixture::Job({UploadFixture::Row(1, same, "128"), UploadFixture::Row(2, gone, "128"),
                                            UploadFixture::Row(3, big, "128"), UploadFixture::Row(4, small, "128")});
        job.settings.checkFreeSpace = true;
        ThreadCopy worker;
        worker.setDriveSpaceSource([](QChar) { return qint64(1000); });
        const auto r = UploadFixture::RunWorker(worker, job);
        QVERIFY(r.outcome.done());

        using A = FileFate::Action;
        const QList<std::tuple<A, QString, QString, qint64>> expected = {
            {A::Present, same, "E:\\mobile\\audio\\same.mp3", 500},
            {A::Failed, gone, "", 0},
            {A::Skipped, big, "", 5000},
            {A::Copied, small, "E:\\mobile\\audio\\small.mp3", 100},
        };
        QCOMPARE(r.fates.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const auto &[action, source, cardPath, bytes] = expected.at(i);
            const FileFate &fate = r.fates.at(i);
            QCOMPARE(fate.action, action);
            QCOMPARE(fate.source, source);
            QCOMPARE(fate.cardPath, cardPath);
            QCOMPARE(fate.bytes, bytes);
            QCOMPARE(fate.reason.isEmpty(), action == A::Present || action == A::Copied);
        }
    }

    // A missing source is reported and its row left as it was; the others go on.
    void missingSourceIsReported()
    {
        UploadFixture f;
        const QString b = f.makeFile("b.mp3", 100);
        UploadJob job = UploadFixture::Job(
            {UploadFixture::Row(1, f.pc.filePath("gone.mp3"), "128"), UploadFixture::Row(2, b, "128")});
        ThreadCopy worker;
        const auto r = UploadFixture::RunWorker(worker, job);
        QVERIFY(r.outcome.done());
        QCOMPARE(r.failedFiles, 1);
        QCOMPARE(r.edits.size(), 1);
        QCOMPARE(r.edits.first().id, TrackTable::RowId(2));
        QVERIFY(r.log.first().contains("gone.mp3 is not there any more"));
    }

    // Abort before a file: no file is left behind and no later row is copied (the block-level
    // abort is CopyFileWithProgressTest's).
    void abortStopsTheRun()
    {
        UploadFixture f;
        const QString a = f.makeFile("a.mp3", 8 * FileCopy::kBlockSize);
        const QString b = f.makeFile("b.mp3", 100);
        UploadJob job = UploadFixture::Job({UploadFixture::Row(1, a, "128"), UploadFixture::Row(2, b, "128")});
        ThreadCopy worker;
        // The worker would wait at its space check; the Abort comes first.
        std::atomic<bool> go{false};
        worker.setDriveSpaceSource([&go](QChar) {
            while (!go)
                QThread::yieldCurrentThread();
            return qint64(1) << 40;
        });
        QSignalSpy finished(&worker, &UploadWorker::finished);
        QVERIFY(worker.start(job));
        worker.cancel();
        go = true;
        QVERIFY(finished.wait(20000));
        QVERIFY(finished.first().at(0).value<WorkerOutcome>().aborted());
        QVERIFY(f.uploadFolderFiles().isEmpty());
    }
};

BRINDLE_TEST(ThreadCopyTest)
#include "ThreadCopyTest.moc"
