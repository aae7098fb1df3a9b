// Copying one file onto the card: complete or nothing, the source untouched.

#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "common/UploadFixture.h"

#include "platform/FileCopy.h"
#include "transfer/ThreadCopy.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTest>

class CopyFileWithProgressTest : public QObject
{
    Q_OBJECT

private slots:
    void copiesWithTimeAndProgress()
    {
        UploadFixture f;
        const QString source = f.makeFile("big.mp3", 3 * FileCopy::kBlockSize + 100);
        QFile::setPermissions(source, QFileDevice::ReadOwner); // read-only: stays so
        // Three days back, so a copy that took the current time would fail the comparison below.
        const QDateTime stamp = QDateTime::currentDateTime().addDays(-3);
        {
            QFile file(source);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        QFile::setPermissions(source, QFileDevice::ReadOwner);
        QStringList log;
        QList<int> progress;
        CopySink sink;
        sink.log = [&](const QString &line) { log << line; };
        sink.progress = [&](int p) { progress << p; };
        // A null cancel flag means nothing can abort this copy.
        const WorkerOutcome outcome = CopyFileWithProgress(source, "E:\\mobile\\audio\\big.mp3", nullptr, sink);
        QVERIFY2(outcome.done(), qPrintable(outcome.reason()));
        QCOMPARE(FileFixture::ReadAll(f.uploaded("big.mp3")), FileFixture::ReadAll(source));
        // Compared in whole seconds, so finer file-system time stamps cannot make the comparison
        // fail.
        QCOMPARE(QFileInfo(f.uploaded("big.mp3")).lastModified().toSecsSinceEpoch(), stamp.toSecsSinceEpoch());
        // The copy is writable although the source is read-only: the source's permission bits are
        // not carried over.
        QVERIFY(QFileInfo(f.uploaded("big.mp3")).isWritable());
        const auto ownerBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        // Only the owner bits are compared; the source must still be read-only after the copy.
        QCOMPARE(QFile::permissions(source) & ownerBits, QFileDevice::ReadOwner);
        // The source is three whole blocks plus 100 bytes, so the last block is short and ends at
        // 100.
        QCOMPARE(progress, QList<int>({0, 33, 67, 100}));
        QCOMPARE(log, QStringList{"E:\\mobile\\audio\\big.mp3 was successfully copied"});
        // Only the finished file is in the folder; no temporary file is left beside it.
        QCOMPARE(f.uploadFolderFiles(), QStringList{"big.mp3"});
    }

    // An empty source reports a single 100, with no 0 before it, and the target file is still
    // created.
    void zeroBytesShowFullProgress()
    {
        UploadFixture f;
        const QString source = f.makeFile("empty.mp3", 0);
        QList<int> progress;
        CopySink sink;
        sink.progress = [&](int p) { progress << p; };
        QVERIFY(CopyFileWithProgress(source, "E:\\mobile\\audio\\empty.mp3", nullptr, sink).done());
        QCOMPARE(progress, QList<int>{100});
        QVERIFY(QFileInfo(f.uploaded("empty.mp3")).isFile());
    }

    // Abort after the first block: nothing at the target, no temporary file, an old file of
    // that name untouched.
    void abortLeavesNothing()
    {
        UploadFixture f;
        const QString source = f.makeFile("big.mp3", 4 * FileCopy::kBlockSize);
        FileFixture::WriteAll(f.uploaded("big.mp3"), "old file");
        std::atomic<bool> cancel{false};
        CopySink sink;
        sink.progress = [&](int p) {
            // The first report above 0 comes after the first block, so the abort lands mid-copy.
            if (p > 0)
                cancel = true;
        };
        const WorkerOutcome outcome = CopyFileWithProgress(source, "E:\\mobile\\audio\\big.mp3", &cancel, sink);
        QVERIFY(outcome.aborted());
        // The old file's bytes are unchanged, so the copy never wrote over the target before it
        // finished.
        QCOMPARE(FileFixture::ReadAll(f.uploaded("big.mp3")), QByteArray("old file"));
        QCOMPARE(f.uploadFolderFiles(), QStringList{"big.mp3"});
    }

    void failuresNameTheReason()
    {
        UploadFixture f;
        const QString source = f.makeFile("a.mp3", 10);
        // A source that is its own target fails with this fixed reason.
        QCOMPARE(CopyFileWithProgress(source, source, nullptr, {}).reason(), QString("Copy error"));
        const WorkerOutcome missing =
            CopyFileWithProgress(f.pc.filePath("gone.mp3"), "E:\\mobile\\audio\\x.mp3", nullptr, {});
        QVERIFY(missing.failed());
        QVERIFY2(missing.reason().contains("gone.mp3"), qPrintable(missing.reason()));
        const WorkerOutcome noFolder = CopyFileWithProgress(source, "E:\\no\\such\\folder\\a.mp3", nullptr, {});
        QVERIFY(noFolder.failed());
        // None of the three failures left a file in the upload folder.
        QVERIFY(f.uploadFolderFiles().isEmpty());
    }

    // Temporary names never end in a music extension, and the next run removes those a killed
    // run left behind.
    void leftoversOfAKilledRunGo()
    {
        UploadFixture f;
        const QString temporary = FileCopy::TemporaryPathFor(f.uploaded("Song.mp3"));
        // The temporary suffix is not a music extension, so a scan of the card cannot take a
        // half-copied file for a track.
        QVERIFY(temporary.endsWith(".brindle-part"));
        FileFixture::WriteAll(temporary, "half");
        FileFixture::WriteAll(f.uploaded("keep.mp3"), "music");
        // Returns how many leftovers it removed; the finished music file stays.
        QCOMPARE(FileCopy::RemoveLeftovers(f.card.filePath("mobile/audio")), 1);
        QCOMPARE(f.uploadFolderFiles(), QStringList{"keep.mp3"});
    }
};

// Registers the class with the test runner; the moc include supplies the meta code Q_OBJECT needs
// for a class defined in a .cpp.
BRINDLE_TEST(CopyFileWithProgressTest)
#include "CopyFileWithProgressTest.moc"
