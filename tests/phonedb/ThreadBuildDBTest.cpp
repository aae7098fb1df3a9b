// The database build worker writing to a folder that stands for the phone's card.

#include "common/DatabaseFixture.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"

#include "phonedb/ThreadBuildDB.h"
#include "platform/DriveTable.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Exercises the build worker against temporary folders mapped as drive E (the card) and drive C
// (work space). init gives each test a fresh store with one track in playlist "All music" and an
// empty card folder, and cleanup clears the drive table. runBuild starts one job, gathers the
// worker's logLine texts, waits for `finished` and reads its WorkerOutcome. The tests check the
// log order and that the written file matches a direct BuildDatabase call, that an abort or a
// failed build leaves the card as it was, that a missing card fails, and that a second start is
// refused while a build runs.
void AddTrack(TrackStore &store, const QString &time)
{
    // Every track gets UID "0" and a non-ASCII artist; the `time` argument is the only varying
    // field, and failedBuildKeepsTheOldDatabase passes "broken" through it to make the build fail.
    store.AppendTrack(store.TrackListHolder(), {{TrackColumn::Artist, "Группа"},
                                                {TrackColumn::Title, "Song"},
                                                {TrackColumn::Album, "LP"},
                                                {TrackColumn::Time, time},
                                                {TrackColumn::Size, "1000"},
                                                {TrackColumn::FileName, "/home/ann/a.mp3"},
                                                {TrackColumn::BitRate, "128"},
                                                {TrackColumn::UID, "0"}});
}

} // namespace

class ThreadBuildDBTest : public QObject
{
    Q_OBJECT

    QTemporaryDir card_;
    QTemporaryDir work_;
    TrackStore store_;

    // The database's path inside the card folder; both the first-run checks and the old-file check
    // read this path.
    QString databaseFile() const { return card_.filePath("iTunes/iTunes_Control/iTunes/iTunesDB"); }

    // Runs one build on the worker thread (asked to abort before it starts when `abort`) and
    // returns its log lines; `outcome` gets how it ended.
    QStringList runBuild(WorkerOutcome *outcome, bool abort = false)
    {
        ThreadBuildDB worker;
        if (abort)
            worker.requestAbort();
        QStringList log;
        // The lambda holds `log` by reference, so it must not outlive this call; `finished.wait`
        // runs an event loop that can deliver queued lines.
        connect(&worker, &ThreadBuildDB::logLine, this, [&log](const QString &line) { log << line; });
        QSignalSpy finished(&worker, &ThreadBuildDB::finished);
        if (!worker.start(BuildDbJob::FromStore(store_, u'E', "\\mobile\\audio\\")))
            return {"not started"};
        // Waits at most 10 seconds; on timeout `outcome` is left untouched.
        if (!finished.wait(10000))
            return {"did not finish"};
        *outcome = finished.first().at(0).value<WorkerOutcome>();
        return log;
    }

private slots:
    void init()
    {
        QVERIFY(card_.isValid() && work_.isValid());
        DriveTable::Instance().setDrive(u'E', card_.path());
        DriveTable::Instance().setDrive(u'C', work_.path(), DriveType::Fixed);
        store_ = TrackStore();
        store_.PlaylistNames() = {"All music"};
        AddTrack(store_, "3:05");
        store_.PlaylistRows(0) = {"0"};
        // The card folder is emptied for each test, so the first build must create the iTunes
        // folders.
        QDir(card_.path()).removeRecursively();
        QDir().mkpath(card_.path());
    }

    void cleanup() { DriveTable::Instance().clear(); }

    void writesTheDatabaseAndLogsInOrder()
    {
        WorkerOutcome outcome;
        // "Creating directories" appears only because init left the card empty; the second run
        // below omits it.
        QCOMPARE(runBuild(&outcome), QStringList({"Creating directories for iTunesDB", "Building iTunesDB",
                                                  "Saving iTunesDB", "Mobile updated!"}));
        QVERIFY(outcome.done());

        iTunesDB::BuildInput input;
        input.tracks = &store_.TrackListHolder();
        input.playlistNames = store_.PlaylistNames();
        input.playlistRows = &store_.AllPlaylistRows();
        input.phoneDrive = u'E';
        input.uploadPath = "\\mobile\\audio\\";
        // Random bytes are masked on both sides, since two builds of the same input differ there.
        QCOMPARE(DatabaseFixture::WithoutRandomBytes(FileFixture::ReadAll(databaseFile())),
                 DatabaseFixture::WithoutRandomBytes(iTunesDB::BuildDatabase(input).bytes));

        // With the folders in place the second build does not create them again.
        QCOMPARE(runBuild(&outcome), QStringList({"Building iTunesDB", "Saving iTunesDB", "Mobile updated!"}));
        // Only the iTunes folder and only the iTunesDB file remain, so a build leaves no other
        // files on the card.
        QVERIFY(QDir(card_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries) == QStringList{"iTunes"});
        QCOMPARE(QDir(card_.filePath("iTunes/iTunes_Control/iTunes")).entryList(QDir::Files), QStringList{"iTunesDB"});
    }

    void abortWritesNothing()
    {
        WorkerOutcome outcome;
        // The abort is requested before start, so the single log line is the abort notice and no
        // folders are made.
        QCOMPARE(runBuild(&outcome, true), QStringList{"Aborted: the phone's database was left as it was."});
        QVERIFY(outcome.aborted());
        QVERIFY(!QFile::exists(card_.filePath("iTunes")));
        // The request is used up: the next build writes.
        QCOMPARE(runBuild(&outcome).last(), QStringLiteral("Mobile updated!"));
        QVERIFY(outcome.done());
    }

    void failedBuildKeepsTheOldDatabase()
    {
        QVERIFY(QDir().mkpath(card_.filePath("iTunes/iTunes_Control/iTunes")));
        QFile old(databaseFile());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("previous database");
        old.close();

        // The added track is row 1 (row 0 comes from init), which is why the reason names "Row 1,
        // column Time".
        AddTrack(store_, "broken");
        WorkerOutcome outcome;
        const QStringList log = runBuild(&outcome);
        QVERIFY(outcome.failed());
        QVERIFY2(outcome.reason().contains("Row 1, column Time"), qPrintable(outcome.reason()));
        // The finish step says so in the log, after the build's own lines.
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.at(0), QStringLiteral("Building iTunesDB"));
        QVERIFY2(log.at(1).startsWith("The phone's database was not written: ") && log.at(1).contains("Row 1"),
                 qPrintable(log.at(1)));
        QCOMPARE(FileFixture::ReadAll(databaseFile()), QByteArray("previous database"));
    }

    void missingCardIsAFailure()
    {
        // Without an E mapping the card cannot be found, and the reason names the drive.
        DriveTable::Instance().removeDrive(u'E');
        WorkerOutcome outcome;
        QCOMPARE(runBuild(&outcome).size(), 1);
        QVERIFY(outcome.failed());
        QVERIFY2(outcome.reason().contains("E:"), qPrintable(outcome.reason()));
    }

    void secondStartIsRefusedWhileRunning()
    {
        ThreadBuildDB worker;
        QSignalSpy finished(&worker, &ThreadBuildDB::finished);
        QVERIFY(worker.start(BuildDbJob::FromStore(store_, u'E', "\\mobile\\audio\\")));
        QVERIFY(!worker.start(BuildDbJob::FromStore(store_, u'E', "\\mobile\\audio\\")));
        QVERIFY(finished.wait(10000));
        // Once `finished` has arrived the worker no longer runs, so the next start is accepted.
        QVERIFY(!worker.isRunning());
        QVERIFY(worker.start(BuildDbJob::FromStore(store_, u'E', "\\mobile\\audio\\")));
        QVERIFY(finished.wait(10000));
    }
};

BRINDLE_TEST(ThreadBuildDBTest)
#include "ThreadBuildDBTest.moc"
