// The upload conversion worker with several files at once against the same files converted one
// at a time, with the real lame, brindle-aacd and brindle-aacp.

#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "common/UploadFixture.h"

#include "transfer/ThreadConvertA.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTest>

namespace {

// What a run left: its row edits by row, its log lines sorted, and the bytes of each new file.
struct Result
{
    QMap<TrackTable::RowId, QStringList> rows;
    QStringList logSet;
    QMap<QString, QByteArray> files;
    int failedFiles = -1;
};

Result Collect(const UploadFixture &f, const UploadFixture::Recorded &r, const QString &folder)
{
    Result result;
    for (const RowEdit &e : r.edits)
        result.rows.insert(e.id, {e.fileName, e.size, e.bitRate});
    result.logSet = r.log;
    result.logSet.sort();
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        result.files.insert(name, FileFixture::ReadAll(QDir(folder).filePath(name)));
    result.failedFiles = r.failedFiles;
    Q_UNUSED(f);
    return result;
}

void ClearFolder(const QString &folder)
{
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(QDir(folder).filePath(name));
}

} // namespace

class ParallelUploadTest : public QObject
{
    Q_OBJECT

private slots:
    // Several files at once give what one at a time gives: the same bytes of every new file, the
    // same rows, the same log lines. MP3 and M4A sources, Rename on with names that collide, and
    // two sources of one name in different folders (which a shared work file would mix up).
    void parallelRunEqualsOneAtATime()
    {
        UploadFixture f;
        QVERIFY(f.valid());
        QVERIFY(QDir().mkpath(f.pc.filePath("one")) && QDir().mkpath(f.pc.filePath("two")));
        const QString one = f.makeMp3("one/song.mp3", 320, 1.0);
        const QString two = f.makeMp3("two/song.mp3", 256, 2.0);
        const QString x = f.makeM4a("x.m4a", 1.5);
        const QString y = f.makeMp3("y.mp3", 320, 1.2);
        const QString z = f.makeM4a("z.m4a", 1.0);
        QVERIFY(!one.isEmpty() && !two.isEmpty() && !x.isEmpty() && !y.isEmpty() && !z.isEmpty());
        std::vector<UploadRow> rows = {UploadFixture::Row(1, one, "320"), UploadFixture::Row(2, two, "256"),
                                       UploadFixture::Row(3, x, "256"), UploadFixture::Row(4, y, "320"),
                                       UploadFixture::Row(5, z, "256")};
        rows[2].renamedName = "Band - Tune.m4a";
        rows[3].renamedName = "Band - Tune.mp3";

        auto run = [&](int parallel) {
            UploadJob job = UploadFixture::Job(rows);
            job.settings.rename = true;
            job.settings.parallelConversions = parallel;
            job.names = std::make_shared<FreeNames>(QStringList{"z.MP3"});
            ThreadConvertA worker;
            const UploadFixture::Recorded r = UploadFixture::RunWorker(worker, job);
            [&] { QVERIFY2(r.outcome.done(), qPrintable(r.outcome.reason() + r.log.join('\n'))); }();
            return Collect(f, r, f.card.filePath("mobile/audio"));
        };
        const Result single = run(1);
        QCOMPARE(single.failedFiles, 0);
        QCOMPARE(single.files.keys(),
                 QStringList({"Band - Tune (2).mp3", "Band - Tune.mp3", "song (2).mp3", "song.mp3", "z (2).mp3"}));
        QCOMPARE(single.rows.value(1).value(0), QString("E:\\mobile\\audio\\song.mp3"));
        QCOMPARE(single.rows.value(2).value(0), QString("E:\\mobile\\audio\\song (2).mp3"));
        ClearFolder(f.card.filePath("mobile/audio"));

        const Result parallel = run(4);
        QCOMPARE(parallel.failedFiles, 0);
        QCOMPARE(parallel.rows, single.rows);
        QCOMPARE(parallel.logSet, single.logSet);
        QCOMPARE(parallel.files.keys(), single.files.keys());
        for (const QString &name : single.files.keys())
            QVERIFY2(parallel.files.value(name) == single.files.value(name), qPrintable(name));
        QVERIFY2(f.workLeftovers().isEmpty(), qPrintable(f.workLeftovers().join(' ')));
    }

    // A damaged M4A source that the real decoder refuses is that file's failure only: its row is
    // left as it was, the files beside it are converted.
    void aFailingJobFailsOnlyItsFile()
    {
        UploadFixture f;
        const QString a = f.makeMp3("a.mp3", 320);
        const QString good = f.makeM4a("good.m4a", 1.0);
        const QString bad = f.pc.filePath("bad.m4a");
        FileFixture::WriteAll(bad, FileFixture::ReadAll(good).left(300));
        const QString c = f.makeMp3("c.mp3", 320);
        UploadJob job = UploadFixture::Job(
            {UploadFixture::Row(1, a, "320"), UploadFixture::Row(2, bad, "256"), UploadFixture::Row(3, c, "320")});
        job.settings.parallelConversions = 2;
        ThreadConvertA worker;
        const auto r = UploadFixture::RunWorker(worker, job);
        QVERIFY2(r.outcome.done(), qPrintable(r.outcome.reason()));
        QCOMPARE(r.failedFiles, 1);
        QCOMPARE(r.edits.size(), 2);
        QCOMPARE(r.edit(2).id, TrackTable::RowId(0));
        QVERIFY2(r.log.filter("bad.m4a was not converted: ").size() == 1, qPrintable(r.log.join('\n')));
        QCOMPARE(f.uploadFolderFiles(), QStringList({"a.mp3", "c.mp3"}));
        QCOMPARE(r.overallPosition, r.overallMaximum);
        QVERIFY(f.workLeftovers().isEmpty());
    }
};

BRINDLE_TEST(ParallelUploadTest)
#include "ParallelUploadTest.moc"
