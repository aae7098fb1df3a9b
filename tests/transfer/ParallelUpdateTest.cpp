// "Update mobile..." with conversions side by side: Abort while two encoders run, the work
// folder's room for decoded files, and card names that do not depend on which file is done first.

#include "UpdateRunFixture.h"

#include "common/AudioFixture.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTest>

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

class ParallelUpdateTest : public QObject
{
    Q_OBJECT

private slots:
    // Abort while two encoders run: both are ended with what they started, no partial output or
    // work file is left, no further file starts and the old database stays.
    void abortEndsEveryRunningEncoder()
    {
        UpdateRunFixture t;
        FileFixture::WriteAll(t.databaseFile(), "old database");
        const QString pids = t.files.pc.filePath("pids");
        QVERIFY(QDir().mkpath(pids));
        // A stand-in for lame that starts a child of its own, writes part of its output and waits.
        const QString lame =
            AudioFixture::WriteScript(t.files.work.filePath("slowlame"),
                                      QStringLiteral("sleep 60 &\necho $! > '%1'/child.$$\necho $$ > '%1'/lame.$$\n"
                                                     "for last; do :; done\necho partial > \"$last\"\nwait\n")
                                          .arg(pids)
                                          .toUtf8());
        for (const char *name : {"a.mp3", "b.mp3", "c.mp3"})
            t.addRow(t.files.makeFile(name, 1000), "320");
        UploadSettings s = t.settings();
        s.programs.lame = lame;
        s.parallelConversions = 2;
        QSignalSpy finished(&t.run, &UpdateRun::finished);
        QVERIFY(t.start(s));
        QTRY_COMPARE_WITH_TIMEOUT(QDir(pids).entryList({"lame.*"}, QDir::Files).size(), 2,
                                  UpdateRunFixture::kLongWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(t.files.workLeftovers().filter("temp.mp3").size() == 2, UpdateRunFixture::kLongWaitMs);
        t.run.Abort();
        QVERIFY(finished.wait(UpdateRunFixture::kLongWaitMs));
        QVERIFY(finished.first().at(0).value<WorkerOutcome>().aborted());
        QCOMPARE(QDir(pids).entryList({"lame.*"}, QDir::Files).size(), 2); // c.mp3 never started
        QVERIFY2(t.files.workLeftovers().isEmpty(), qPrintable(t.files.workLeftovers().join(' ')));
        QVERIFY(t.files.uploadFolderFiles().isEmpty());
        QCOMPARE(FileFixture::ReadAll(t.databaseFile()), QByteArray("old database"));
        QCOMPARE(t.fileName(0), t.files.pc.filePath("a.mp3"));
#ifdef Q_OS_UNIX
        for (const QString &name : QDir(pids).entryList(QDir::Files)) {
            const int pid = FileFixture::ReadAll(QDir(pids).filePath(name)).trimmed().toInt();
            QVERIFY(pid > 0);
            // Ended: the whole group was told to end, and a child dies a moment after its signal
            // on a busy machine. An orphaned child may stay a zombie until the system reaps it.
            const auto ended = [pid] {
                const QByteArray stat = FileFixture::ReadAll(QStringLiteral("/proc/%1/stat").arg(pid));
                const bool zombie = stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
                return ::kill(pid, 0) != 0 || zombie;
            };
            QTRY_VERIFY2_WITH_TIMEOUT(ended(), qPrintable(name), UpdateRunFixture::kLongWaitMs);
        }
#endif
    }

    // Decoded files need room in the work folder: without it the run does not start and says
    // why; MP3 sources converted to MP3 decode nothing and need none.
    void workFolderRoomIsCheckedFirst_data()
    {
        QTest::addColumn<bool>("m4aSource");
        QTest::addColumn<bool>("starts");
        QTest::newRow("M4A source is decoded") << true << false;
        QTest::newRow("MP3 source is not") << false << true;
    }

    void workFolderRoomIsCheckedFirst()
    {
        QFETCH(bool, m4aSource);
        QFETCH(bool, starts);
        UpdateRunFixture t;
        const QString source = m4aSource ? t.files.makeM4a("a.m4a", 1.0) : t.files.makeMp3("a.mp3", 320, 1.0);
        QVERIFY(!source.isEmpty());
        t.addRow(source, "256", "Artist", "Title", "3:00");
        t.run.setWorkSpaceSource([] { return qint64(10) * 1024 * 1024; });
        const std::optional<WorkerOutcome> outcome = t.runToEnd();
        QCOMPARE(outcome.has_value(), starts);
        if (!starts) {
            QCOMPARE(t.ui.warnings.size(), 1);
            QVERIFY2(t.ui.warnings.first().startsWith("The work folder ") &&
                         t.ui.warnings.first().contains(" has 10 MB free, but the conversions that run at once can "
                                                        "need 31 MB for decoded files."),
                     qPrintable(t.ui.warnings.first()));
            QVERIFY(t.locks.isEmpty());
            QVERIFY(!t.gate.held());
            QCOMPARE(t.fileName(0), source);
        }
    }

    // Names are claimed in row order when the run starts, copy rows and conversion rows alike:
    // the row converted first in the list keeps its own name although the copy of a later row
    // of the same name is done long before.
    void namesFollowRowOrderNotTheFirstFileDone()
    {
        UpdateRunFixture t;
        QVERIFY(QDir().mkpath(t.files.pc.filePath("one")) && QDir().mkpath(t.files.pc.filePath("two")));
        const QString converted = t.files.makeMp3("one/song.mp3", 320, 2.0);
        const QString copied = t.files.makeMp3("two/song.mp3", 128, 1.0);
        t.addRow(converted, "320");
        t.addRow(copied, "128");
        const std::optional<WorkerOutcome> outcome = t.runToEnd();
        QVERIFY(outcome && outcome->done());
        QCOMPARE(t.fileName(0), QString("E:\\mobile\\audio\\song.mp3"));
        QCOMPARE(t.fileName(1), QString("E:\\mobile\\audio\\song (2).mp3"));
        QCOMPARE(FileFixture::ReadAll(t.files.uploaded("song (2).mp3")), FileFixture::ReadAll(copied));
    }
};

BRINDLE_TEST(ParallelUpdateTest)
#include "ParallelUpdateTest.moc"
