// Conversions side by side: the pool's own drive C per job, the file bar, and the converter
// panel's worker with several files at once, with the real lame.

#include "common/AudioFixture.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "common/UploadFixture.h"

#include "converter/ConversionPool.h"
#include "converter/ThreadConvertNow.h"
#include "platform/DriveTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTest>
#include <QThread>

#include <algorithm>

class ParallelConversionTest : public QObject
{
    Q_OBJECT

private slots:
    // Every job maps C:\ to a folder of its own below the work folder; no more than `width` run
    // at once; the folders are gone afterwards; once the cancel flag is set no job starts.
    void poolGivesEachJobItsOwnDriveC()
    {
        UploadFixture f;
        std::atomic<bool> cancel{false};
        ConversionPool pool(2, cancel);
        QMutex mutex;
        QStringList workFiles;
        std::atomic<int> running{0};
        std::atomic<int> most{0};
        pool.run(5, [&](int, ConversionPool::Slot &) {
            const int now = ++running;
            int seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            const QString wav = HostPath(QStringLiteral("c:\\temp.wav"));
            FileFixture::WriteAll(wav, "pcm");
            QThread::msleep(60);
            {
                const QMutexLocker lock(&mutex);
                workFiles << wav;
            }
            --running;
        });
        QCOMPARE(workFiles.size(), 5);
        QCOMPARE(QSet<QString>(workFiles.begin(), workFiles.end()).size(), 5);
        for (const QString &file : workFiles)
            QVERIFY2(file.startsWith(f.work.path() + "/job-"), qPrintable(file));
        QCOMPARE(most.load(), 2);
        QVERIFY2(f.workLeftovers().isEmpty(), qPrintable(f.workLeftovers().join(' ')));
        // This thread's drive C is the work folder again.
        QCOMPARE(HostPath("C:\\temp.wav"), f.work.path() + "/temp.wav");

        std::atomic<int> started{0};
        ConversionPool one(1, cancel);
        one.run(4, [&](int, ConversionPool::Slot &) {
            ++started;
            cancel = true;
        });
        QCOMPARE(started.load(), 1);
    }

    // A job that has given up its place (its encoder is done) lets the next one start while it
    // finishes; no more than `width` hold a place, every job runs once, and a width of 1 runs
    // one whole job at a time.
    void poolStartsTheNextJobWhileOneFinishes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("mostConverting");
        QTest::addColumn<bool>("overlap");
        QTest::newRow("one at a time") << 1 << 1 << false;
        QTest::newRow("two places") << 2 << 2 << true;
    }
    void poolStartsTheNextJobWhileOneFinishes()
    {
        QFETCH(int, width);
        QFETCH(int, mostConverting);
        QFETCH(bool, overlap);
        UploadFixture f;
        std::atomic<bool> cancel{false};
        ConversionPool pool(width, cancel);
        auto raise = [](std::atomic<int> &most, int now) {
            int seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
        };
        std::atomic<int> converting{0}, alive{0}, mostConv{0}, mostAlive{0};
        QMutex mutex;
        QList<int> order;
        pool.run(6, [&](int n, ConversionPool::Slot &slot) {
            {
                const QMutexLocker lock(&mutex);
                order << n;
            }
            raise(mostAlive, ++alive);
            raise(mostConv, ++converting);
            QThread::msleep(40);
            --converting;
            slot.release();
            QThread::msleep(80); // putting the file in place
            --alive;
        });
        std::sort(order.begin(), order.end());
        QCOMPARE(order, QList<int>({0, 1, 2, 3, 4, 5}));
        QCOMPARE(mostConv.load(), mostConverting);
        QCOMPARE(mostAlive.load() > width, overlap);
        QVERIFY2(f.workLeftovers().isEmpty(), qPrintable(f.workLeftovers().join(' ')));
    }

    // The file bar shows the running job furthest behind; a job that ends leaves the others.
    void fileBarFollowsTheLeastAdvancedJob()
    {
        QList<int> shown;
        LeastProgress bar([&](int percent) { shown << percent; });
        bar.started(0);
        bar.progress(0, 40);
        bar.started(1);
        bar.progress(1, 10);
        bar.progress(0, 90);
        bar.progress(1, 30);
        bar.ended(1);
        bar.ended(0);
        QCOMPARE(shown, QList<int>({0, 40, 0, 10, 30, 90}));
    }

    // "Convert selected..." into a folder: two sources of one name in different folders, converted
    // at once, get two files; the second name is chosen before either file is done.
    void convertSelectedGivesSameNamedSourcesTwoFiles()
    {
        UploadFixture f;
        QVERIFY(QDir().mkpath(f.pc.filePath("one")) && QDir().mkpath(f.pc.filePath("two")));
        const QString one = f.makeMp3("one/song.mp3", 320, 2.0);
        const QString two = f.makeMp3("two/song.mp3", 320, 1.0);
        ConvertSelectedJob job;
        for (const auto &[id, path] : {std::pair{1, one}, std::pair{2, two}}) {
            SelectedRow row;
            row.id = id;
            row.fileName = path;
            row.time = "0:01";
            row.size = QString::number(QFileInfo(path).size());
            job.rows.push_back(row);
        }
        job.settings.programs = UploadFixture::Programs();
        job.settings.aacInfo.aacd = job.settings.programs.aacd;
        job.settings.replaceSource = false;
        job.settings.destinationFolder = f.card.filePath("out");
        job.settings.parallelConversions = 2;
        ThreadConvertNow worker;
        const auto r = UploadFixture::Record(worker, [&] { return worker.start(job); });
        QVERIFY2(r.outcome.done(), qPrintable(r.outcome.reason() + r.log.join('\n')));
        QCOMPARE(r.failedFiles, 0);
        QCOMPARE(r.edit(1).fileName, f.card.filePath("out") + "/song.mp3");
        QCOMPARE(r.edit(2).fileName, f.card.filePath("out") + "/song (2).mp3");
        QVERIFY(r.log.contains("song.mp3 already exists; the new file is saved as song (2).mp3."));
        // The longer source made the larger file: neither job took the other's work file.
        QVERIFY(QFileInfo(f.card.filePath("out/song.mp3")).size() >
                QFileInfo(f.card.filePath("out/song (2).mp3")).size());
        QVERIFY(f.workLeftovers().isEmpty());
    }
};

BRINDLE_TEST(ParallelConversionTest)
#include "ParallelConversionTest.moc"
