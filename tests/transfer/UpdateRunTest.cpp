// "Update mobile...": the space check, the two workers side by side, the database written for
// what landed, Abort and a card pulled out, on a folder that stands for the card.

#include "UpdateRunFixture.h"

#include "common/AudioFixture.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "i18n/MessageTexts.h"

#include "phonedb/DatabaseReader.h"
#include "platform/FileCopy.h"
#include "transfer/RowFeed.h"
#include "transfer/UpdateDatabase.h"

#include <QDir>
#include <QFile>
#include <QTest>

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

namespace {

// The tracks and playlists of a database file as a scan reads them.
struct ReadBack
{
    QStringList locations;
    QStringList playlists;
    QList<qsizetype> items;
};

ReadBack Read(const QString &drivePath)
{
    TrackStore scratch;
    const iTunesDB::DatabaseReadResult result = iTunesDB::ReadDatabase(drivePath, scratch, u'E');
    ReadBack back;
    if (!result.ok())
        return back;
    back.locations = scratch.TempStringHolder().column(TrackColumn::FileName);
    back.playlists = scratch.TempStringHolder().column(TrackColumn::Playlists);
    for (int i = 0; i < back.playlists.size(); ++i)
        back.items << scratch.DbPlaylistItems(i).size();
    return back;
}

const QString kDatabase = QStringLiteral("E:\\iTunes\\iTunes_Control\\iTunes\\iTunesDB");

} // namespace

class UpdateRunTest : public QObject
{
    Q_OBJECT

private slots:
    // No: nothing changes. The shortage counts the room kept for the database.
    void notEnoughSpaceAsksFirst()
    {
        UpdateRunFixture t;
        t.addRow(t.files.makeFile("a.mp3", 5000), "128");
        t.free = 1000;
        QVERIFY(!t.start(t.settings()));
        const qint64 reserved = UpdateDatabase::ReservedBytes(t.store, u'E', "\\mobile\\audio\\");
        QCOMPARE(t.ui.questions, QStringList{QString("Not enough space to store files on mobile.\rYou need to free "
                                                     "%1 Kbytes.")
                                                 .arg((5000 + reserved - 1000) / 1024)});
        // A question in a warning box.
        QCOMPARE(t.ui.questionKinds, QList<Ui::Kind>{Ui::Kind::Warning});
        QVERIFY(t.locks.isEmpty());
        QVERIFY(t.timer.isEmpty());
        QVERIFY(!t.gate.held());
        QVERIFY(t.files.uploadFolderFiles().isEmpty());

        // Yes: the run goes on (the workers see enough room later).
        t.freeAt = [](int n) { return n == 2 ? qint64(1000) : qint64(1) << 40; };
        t.ui.answers.push_back(Ui::Answer::Yes);
        const auto outcome = t.runToEnd();
        QVERIFY(outcome && outcome->done());
        QCOMPARE(t.ui.questions.size(), 2);
        QCOMPARE(t.fileName(0), QString("E:\\mobile\\audio\\a.mp3"));
    }

    // A translated first part with a line break keeps it: two lines before the second part.
    void translatedQuestionKeepsItsLines()
    {
        UpdateRunFixture t;
        t.addRow(t.files.makeFile("a.mp3", 5000), "128");
        t.free = 1000;
        MessageTexts::Instance().setText(u"Not_Enough_space1", "Not enough room\non the mobile.");
        QVERIFY(!t.start(t.settings()));
        MessageTexts::Instance().reset();
        QVERIFY(t.ui.questions.value(0).startsWith("Not enough room\non the mobile.\rYou need to free "));
    }

    // Everything is on the card already: no question, both workers end at once, the converter's
    // leftover work files are removed, the database is written.
    void everythingOnTheCard()
    {
        UpdateRunFixture t;
        FileFixture::WriteAll(t.files.uploaded("a.mp3"), "music");
        t.addRow("E:\\mobile\\audio\\a.mp3", "128");
        for (const char *name : {"temp.wav", "temp.mp3", "temp.m4a"})
            FileFixture::WriteAll(t.files.work.filePath(name), "left over");
        const auto outcome = t.runToEnd();
        QVERIFY(outcome && outcome->done());
        for (const char *name : {"temp.wav", "temp.mp3", "temp.m4a"})
            QVERIFY2(!QFile::exists(t.files.work.filePath(name)), name);
        QVERIFY(t.ui.questions.isEmpty());
        QVERIFY(t.ui.log.contains("All files were successfuly copied."));
        QVERIFY(t.ui.log.contains("All files were successfuly encoded."));
        QVERIFY(t.ui.log.contains("Mobile updated!"));
        QCOMPARE(Read(kDatabase).locations, QStringList{"E:\\mobile\\audio\\a.mp3"});
        QCOMPARE(t.locks, QList<bool>({true, false}));
        QCOMPARE(t.timer, QList<bool>{false});
        QCOMPARE(t.beeps, 1);
    }

    // The whole road: MP3s above and below MaxBitrate, an M4A and a Cyrillic name, Rename on;
    // the card then holds every file under its template name, no temporary file, the database
    // lists every track and playlist, and the second update keeps the first database as .bak.
    void updatePutsTheTracklistOnTheCard()
    {
        UpdateRunFixture t;
        const QString high = t.files.makeMp3("high.mp3", 192);
        const QString low = t.files.makeMp3("low.mp3", 128);
        const QString m4a = t.files.makeM4a("tune.m4a");
        const QString cyrillic = t.files.makeMp3("Песня.mp3", 128);
        QVERIFY(!high.isEmpty() && !low.isEmpty() && !m4a.isEmpty() && !cyrillic.isEmpty());
        t.addRow(high, "192", "A", "High");
        t.addRow(low, "128", "A", "Low");
        t.addRow(m4a, "96", "B", "Tune");
        t.addRow(cyrillic, "128", "Группа", "Песня");
        t.store.PlaylistNames() << "Mix";
        t.store.PlaylistRows(1) = {"0", "3"};
        FileFixture::WriteAll(t.files.uploaded(".old.mp3.1-1" + FileCopy::kTemporarySuffix), "left by a killed run");
        UploadSettings s = t.settings();
        s.rename = true;

        QSignalSpy finished(&t.run, &UpdateRun::finished);
        QVERIFY(t.start(s));
        // The run holds the gate: nothing that removes rows may start; adding rows may.
        QVERIFY(t.gate.held());
        QVERIFY(!t.gate.enter(RunGate::Kind::Exclusive, "Reset program"));
        QCOMPARE(t.gate.refusal(), QString("Update mobile"));
        QVERIFY(t.gate.enter(RunGate::Kind::Append, "Add file(s)..."));
        QVERIFY(finished.wait(UpdateRunFixture::kLongWaitMs));
        QVERIFY2(finished.first().at(0).value<WorkerOutcome>().done(), qPrintable(t.ui.log.join('\n')));
        QVERIFY(!t.gate.held());

        QCOMPARE(t.files.uploadFolderFiles(),
                 QStringList({"A - High.mp3", "A - Low.mp3", "B - Tune.m4a", "Группа - Песня.mp3"}));
        QCOMPARE(t.fileName(0), QString("E:\\mobile\\audio\\A - High.mp3"));
        QCOMPARE(t.store.TrackListHolder().value(TrackColumn::BitRate, 0), QString("128"));
        QCOMPARE(t.fileName(3), QString("E:\\mobile\\audio\\Группа - Песня.mp3"));
        const ReadBack back = Read(kDatabase);
        QCOMPARE(back.locations,
                 QStringList({"E:\\mobile\\audio\\A - High.mp3", "E:\\mobile\\audio\\A - Low.mp3",
                              "E:\\mobile\\audio\\B - Tune.m4a", "E:\\mobile\\audio\\Группа - Песня.mp3"}));
        QCOMPARE(back.playlists, QStringList({"All music", "Mix"}));
        QCOMPARE(back.items, QList<qsizetype>({4, 2}));
        QVERIFY(!QFile::exists(t.databaseFile() + ".bak"));

        const QByteArray first = FileFixture::ReadAll(t.databaseFile());
        t.addRow(t.files.makeFile("new.mp3", 100), "128");
        const auto second = t.runToEnd();
        QVERIFY(second && second->done());
        QCOMPARE(FileFixture::ReadAll(t.databaseFile() + ".bak"), first);
        QCOMPARE(Read(kDatabase).locations.size(), 5);
    }

    // Rows whose files did not arrive stay in the tracklist pointing at the PC and are left out
    // of this database, with the log naming them; their playlist items go with them.
    void onlyLandedRowsAreWritten()
    {
        UpdateRunFixture t;
        t.addRow(t.files.makeFile("a.mp3", 100), "128");
        t.addRow(t.files.pc.filePath("gone.mp3"), "128");
        t.addRow(t.files.makeFile("c.mp3", 100), "128");
        t.store.PlaylistNames() << "List";
        t.store.PlaylistRows(1) = {"1", "2"};
        const auto outcome = t.runToEnd();
        QVERIFY(outcome && outcome->done());
        QCOMPARE(t.fileName(1), t.files.pc.filePath("gone.mp3"));
        QVERIFY(t.ui.log.contains("1 track is not on the mobile and is left out of its database:"));
        QVERIFY(t.ui.log.contains("    " + t.files.pc.filePath("gone.mp3")));
        QVERIFY(t.ui.log.contains("Not all files were copied; the lines above say which."));
        QVERIFY(!t.ui.log.contains("All files were successfuly copied."));
        const ReadBack back = Read(kDatabase);
        QCOMPARE(back.locations, QStringList({"E:\\mobile\\audio\\a.mp3", "E:\\mobile\\audio\\c.mp3"}));
        QCOMPARE(back.items, QList<qsizetype>({2, 1}));
    }

    // Play Counts count by track position: kept while old tracks keep their places, set aside
    // as "Play Counts.bak" when a position changes.
    void playCountsFollowTrackPositions()
    {
        UpdateRunFixture t;
        FileFixture::WriteAll(t.files.uploaded("a.mp3"), "a");
        FileFixture::WriteAll(t.files.uploaded("b.mp3"), "b");
        t.addRow("E:\\mobile\\audio\\a.mp3", "128");
        t.addRow("E:\\mobile\\audio\\b.mp3", "128");
        QVERIFY(t.runToEnd()->done());
        FileFixture::WriteAll(t.playCountsFile(), "counts");

        t.addRow(t.files.makeFile("c.mp3", 10), "128");
        QVERIFY(t.runToEnd()->done());
        QCOMPARE(FileFixture::ReadAll(t.playCountsFile()), QByteArray("counts"));

        t.store.DeleteTrack(0, false);
        t.ui.log.clear();
        QVERIFY(t.runToEnd()->done());
        QVERIFY(!QFile::exists(t.playCountsFile()));
        QCOMPARE(FileFixture::ReadAll(t.playCountsFile() + ".bak"), QByteArray("counts"));
        QVERIFY(t.ui.log.contains(
            "Track positions changed: the mobile's play counts were kept aside as \"Play Counts.bak\"."));
    }

    // A database that does not read back as meant is replaced by the previous one.
    void aMismatchPutsTheOldDatabaseBack()
    {
        UpdateRunFixture t;
        FileFixture::WriteAll(t.files.uploaded("a.mp3"), "a");
        t.addRow("E:\\mobile\\audio\\a.mp3", "128");
        QVERIFY(t.runToEnd()->done());
        BuildDbJob job = BuildDbJob::FromStore(t.store, u'E', "\\mobile\\audio\\");
        QVERIFY(UpdateDatabase::CheckWritten(job).isEmpty());
        QVERIFY(UpdateDatabase::KeepBackup(u'E', nullptr));
        job.tracks.setValue(TrackColumn::FileName, 0, "E:\\mobile\\audio\\other.mp3");
        QVERIFY(UpdateDatabase::CheckWritten(job).contains("other.mp3"));
        FileFixture::WriteAll(t.databaseFile(), "broken");
        QVERIFY(!UpdateDatabase::CheckWritten(job).isEmpty());
        QVERIFY(UpdateDatabase::RestoreBackup(u'E', nullptr));
        QCOMPARE(Read(kDatabase).locations, QStringList{"E:\\mobile\\audio\\a.mp3"});
    }

    // Abort while copying: the file copied before stays and its row points at it, the file in
    // progress is not left behind, no database is written, the tracklist is usable at once.
    void abortWhileCopying()
    {
        UpdateRunFixture t;
        FileFixture::WriteAll(t.databaseFile(), "old database");
        t.addRow(t.files.makeFile("a.mp3", 100), "128");
        t.addRow(t.files.makeFile("b.mp3", 100), "128");
        t.holdAtCheck = 3; // the space check, a.mp3, b.mp3
        QSignalSpy finished(&t.run, &UpdateRun::finished);
        QVERIFY(t.start(t.settings()));
        QVERIFY(t.waitAtCheck());
        // Rows appended meanwhile never confuse the workers.
        t.addRow(t.files.makeFile("late.mp3", 100), "128");
        t.run.Abort();
        QCOMPARE(t.locks, QList<bool>({true, false}));
        t.releaseCheck();
        QVERIFY(finished.wait(UpdateRunFixture::kLongWaitMs));
        QVERIFY(finished.first().at(0).value<WorkerOutcome>().aborted());
        QCOMPARE(t.fileName(0), QString("E:\\mobile\\audio\\a.mp3"));
        QCOMPARE(t.fileName(1), t.files.pc.filePath("b.mp3"));
        QCOMPARE(t.fileName(2), t.files.pc.filePath("late.mp3"));
        QCOMPARE(t.files.uploadFolderFiles(), QStringList{"a.mp3"});
        QCOMPARE(FileFixture::ReadAll(t.databaseFile()), QByteArray("old database"));
        QVERIFY(t.ui.log.contains("Update aborted: the database on the mobile was not changed."));
        QCOMPARE(t.timer, QList<bool>({false, true}));
        QCOMPARE(t.beeps, 1);
        QVERIFY(!t.gate.held());
    }

    // Abort while LAME encodes: the program is ended, its output removed, no database written.
    void abortWhileEncoding()
    {
        UpdateRunFixture t;
        const QString pidFile = t.files.work.filePath("lame.pid");
        const QString lame = AudioFixture::WriteScript(
            t.files.work.filePath("slowlame"),
            QStringLiteral("echo $$ > '%1'\nfor last; do :; done\necho partial > \"$last\"\nexec sleep 60\n")
                .arg(pidFile)
                .toUtf8());
        t.addRow(t.files.makeFile("a.mp3", 1000), "320");
        t.addRow(t.files.makeFile("b.mp3", 1000), "320");
        UploadSettings s = t.settings();
        s.programs.lame = lame;
        s.parallelConversions = 1;
        QSignalSpy finished(&t.run, &UpdateRun::finished);
        QVERIFY(t.start(s));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(t.files.workFile("temp.mp3")).size() > 0, UpdateRunFixture::kLongWaitMs);
        t.run.Abort();
        QVERIFY(finished.wait(UpdateRunFixture::kLongWaitMs));
        QVERIFY(finished.first().at(0).value<WorkerOutcome>().aborted());
        QVERIFY(t.files.workLeftovers().isEmpty());
        QVERIFY(t.files.uploadFolderFiles().isEmpty());
        QVERIFY(!QFile::exists(t.databaseFile()));
        QVERIFY(!t.ui.log.contains("Encoding file: b.mp3"));
        QCOMPARE(t.fileName(0), t.files.pc.filePath("a.mp3"));
#ifdef Q_OS_UNIX
        QVERIFY(::kill(FileFixture::ReadAll(pidFile).trimmed().toInt(), 0) != 0);
#endif
    }

    // The card pulled out during the copy: the run stops with a clear message, no database is
    // written, rows whose files did not arrive keep their PC paths, the tracklist is usable.
    void cardPulledOut()
    {
        UpdateRunFixture t;
        t.addRow(t.files.makeFile("a.mp3", 100), "128");
        t.addRow(t.files.makeFile("b.mp3", 100), "128");
        const QString away = t.files.card.path() + "-away";
        t.holdAtCheck = 3; // the space check, a.mp3, b.mp3
        QSignalSpy finished(&t.run, &UpdateRun::finished);
        QVERIFY(t.start(t.settings()));
        QVERIFY(t.waitAtCheck());
        QVERIFY(QDir().rename(t.files.card.path(), away));
        t.releaseCheck();
        QVERIFY(finished.wait(UpdateRunFixture::kLongWaitMs));
        QVERIFY(QDir().rename(away, t.files.card.path()));
        QVERIFY(finished.first().at(0).value<WorkerOutcome>().failed());
        QCOMPARE(t.ui.warnings.size(), 1);
        QVERIFY(t.ui.warnings.first().contains("went away during the update"));
        QCOMPARE(t.fileName(1), t.files.pc.filePath("b.mp3"));
        QVERIFY(!QFile::exists(t.databaseFile()));
        QCOMPARE(t.locks, QList<bool>({true, false}));
        QVERIFY(!t.gate.held());
    }

    // A conversion whose output was cut short never reaches the card: the row keeps its PC file,
    // the log says why, and the database leaves the track out.
    void aCutShortConversionNeverReachesTheCard()
    {
        UpdateRunFixture t;
        const QString high = t.files.makeMp3("high.mp3", 192);
        QVERIFY(!high.isEmpty());
        t.addRow(high, "192");
        UploadSettings s = t.settings();
        s.programs.lame = AudioFixture::WriteScript(t.files.work.filePath("cutlame"), AudioFixture::CutShortLame(50));
        const auto outcome = t.runToEnd(s);
        QVERIFY(outcome && outcome->done());
        QCOMPARE(t.fileName(0), high);
        QVERIFY(t.files.uploadFolderFiles().isEmpty());
        QVERIFY2(t.ui.log.filter("high.mp3 was not converted: The new file is cut short: it holds ").size() == 1,
                 qPrintable(t.ui.log.join('\n')));
        QVERIFY(Read(kDatabase).locations.isEmpty());
    }

    // Rows appended while the copy worker runs join the same run by the same rules: a name the
    // run has placed gets " (2)"; a row the room counted at the start does not hold stays on the
    // computer, and the log names it; a row above MaxBitrate is converted by the conversion
    // worker, which had no rows of its own and waited for the copy worker's end.
    void appendedRowsJoinTheRun()
    {
        UpdateRunFixture t;
        t.addRow(t.files.makeFile("a.mp3", 100), "128");
        t.addRow(t.files.makeFile("b.mp3", 100), "128");
        const qint64 reserved = UpdateDatabase::ReservedBytes(t.store, u'E', "\\mobile\\audio\\");
        // The space check sees room for its two rows and 100000 bytes more.
        t.freeAt = [reserved](int n) { return n == 1 ? 200 + reserved + 100000 : qint64(1) << 40; };
        t.holdAtCheck = 2; // the copy worker at a.mp3
        QSignalSpy finished(&t.run, &UpdateRun::finished);
        QVERIFY(t.start(t.settings()));
        QVERIFY(t.waitAtCheck());

        const QString other = t.files.makeFile("other/a.mp3", 300);
        const QString big = t.files.makeFile("big.mp3", 200000);
        const QString high = t.files.makeMp3("high.mp3", 320);
        QVERIFY(!high.isEmpty());
        t.addRow(other, "128");
        t.addRow(big, "128");
        t.addRow(high, "320");
        // A row the database cannot hold stays on the computer instead of costing the run its database.
        const QString untimed = t.files.makeFile("untimed.mp3", 300);
        t.addRow(untimed, "128", "A", "T", "x:y");
        t.releaseCheck();
        QVERIFY(finished.wait(UpdateRunFixture::kLongWaitMs));
        QVERIFY2(finished.first().at(0).value<WorkerOutcome>().done(), qPrintable(t.ui.log.join('\n')));

        QCOMPARE(t.fileName(2), QString("E:\\mobile\\audio\\a (2).mp3"));
        QCOMPARE(t.fileName(3), big);
        QCOMPARE(t.fileName(4), QString("E:\\mobile\\audio\\high.mp3"));
        QVERIFY(t.ui.log.contains(big + " was added during the update, but the mobile has no room left for it; it "
                                        "stays on the computer."));
        QVERIFY(t.ui.log.filter("was added after its part of the update had ended").isEmpty());
        QCOMPARE(t.fileName(5), untimed);
        QVERIFY(t.ui.log.filter(untimed + " was added during the update, but the mobile's database cannot hold it")
                    .size() == 1);
        QCOMPARE(t.files.uploadFolderFiles(), QStringList({"a (2).mp3", "a.mp3", "b.mp3", "high.mp3"}));
        QCOMPARE(Read(kDatabase).locations,
                 QStringList({"E:\\mobile\\audio\\a.mp3", "E:\\mobile\\audio\\b.mp3", "E:\\mobile\\audio\\a (2).mp3",
                              "E:\\mobile\\audio\\high.mp3"}));
    }

    // Rows appended while the conversion worker still converts go onto the card in the same run:
    // one above MaxBitrate is converted, and one below it is copied by the copy worker, which had
    // no rows of its own and waited for the conversion worker's end.
    void appendedRowsJoinWhileConversionRuns()
    {
        UpdateRunFixture t;
        const QString first = t.files.makeMp3("first.mp3", 192);
        const QString late = t.files.makeMp3("late.mp3", 320);
        QVERIFY(!first.isEmpty() && !late.isEmpty());
        t.addRow(first, "192");
        // lame waits for the test's word, so that the conversion worker is still at the first file.
        const QString started = t.files.work.filePath("started");
        const QString go = t.files.work.filePath("go");
        UploadSettings s = t.settings();
        s.programs.lame = AudioFixture::WriteScript(
            t.files.work.filePath("heldlame"),
            QStringLiteral(": > '%1'\nwhile [ ! -e '%2' ]; do sleep 0.05; done\nexec lame \"$@\"\n")
                .arg(started, go)
                .toUtf8());
        QSignalSpy finished(&t.run, &UpdateRun::finished);
        QVERIFY(t.start(s));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(started), UpdateRunFixture::kLongWaitMs);
        // The copy worker has asked for rows and found none by now.
        QTest::qWait(2 * RowFeed::kAskAgainMs);
        t.addRow(late, "320", "A", "Late");
        const QString copied = t.files.makeFile("copied.mp3", 300);
        t.addRow(copied, "128", "A", "Copied");
        FileFixture::WriteAll(go, "");
        QVERIFY(finished.wait(UpdateRunFixture::kLongWaitMs));
        QVERIFY2(finished.first().at(0).value<WorkerOutcome>().done(), qPrintable(t.ui.log.join('\n')));
        QCOMPARE(t.fileName(1), QString("E:\\mobile\\audio\\late.mp3"));
        QCOMPARE(t.store.TrackListHolder().value(TrackColumn::BitRate, 1), QString("128"));
        QVERIFY(t.ui.log.contains("late.mp3 was converted"));
        QCOMPARE(t.fileName(2), QString("E:\\mobile\\audio\\copied.mp3"));
        QVERIFY(t.ui.log.filter("was added after its part of the update had ended").isEmpty());
        QCOMPARE(t.files.uploadFolderFiles(), QStringList({"copied.mp3", "first.mp3", "late.mp3"}));
        QCOMPARE(Read(kDatabase).locations.size(), 3);
    }

    // Rows moved to the deleted list during the run shift the rows after them; the workers'
    // edits still land on their own rows.
    void editsFindTheirRowsByIdentity()
    {
        UpdateRunFixture t;
        t.addRow(t.files.makeFile("big.mp3", 5000), "128");
        t.addRow(t.files.makeFile("small.mp3", 100), "128");
        UploadSettings s = t.settings();
        s.checkFreeSpace = true;
        // The first file is larger than the space the worker sees when it comes to it.
        t.freeAt = [](int n) { return n == 2 ? qint64(4000) : qint64(1) << 40; };
        QSignalSpy finished(&t.run, &UpdateRun::finished);
        QVERIFY(t.start(s));
        // A row appended while the run goes on joins it.
        t.addRow(t.files.makeFile("late.mp3", 100), "128");
        QVERIFY(finished.wait(UpdateRunFixture::kLongWaitMs));
        QVERIFY(finished.first().at(0).value<WorkerOutcome>().done());
        QCOMPARE(t.store.TrackCount(), 2);
        QCOMPARE(t.fileName(0), QString("E:\\mobile\\audio\\small.mp3"));
        QCOMPARE(t.fileName(1), QString("E:\\mobile\\audio\\late.mp3"));
        QCOMPARE(t.store.DeletedHolder().rowCount(), 1);
        QCOMPARE(t.store.DeletedHolder().value(TrackColumn::FileName, 0), t.files.pc.filePath("big.mp3"));
    }
};

BRINDLE_TEST(UpdateRunTest)
#include "UpdateRunTest.moc"
