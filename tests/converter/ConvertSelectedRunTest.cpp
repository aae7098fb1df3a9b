// The "Convert selected..." run on the user-interface thread: which rows the selected lines name,
// the row edits, the track list lock and the run gate from the start to the worker's end.

#include "common/AudioFixture.h"
#include "common/FakeUi.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "common/UploadFixture.h"

#include "converter/ConvertSelected.h"
#include "trackstore/TrackStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

// Drives ConvertSelected against a TrackStore and a FakeUi. It checks the rows it rewrites, the
// lock calls and log lines the UI records, and whether the RunGate is held.
class ConvertSelectedRunTest : public QObject
{
    Q_OBJECT

    void addTrack(TrackStore &store, const QString &path)
    {
        // Each track gets fixed tags except its title, taken from the file's base name, and Size,
        // taken from the file as it is now.
        store.AppendTrack(store.TrackListHolder(), {{TrackColumn::Artist, "Artist"},
                                                    {TrackColumn::Title, QFileInfo(path).baseName()},
                                                    {TrackColumn::Time, "0:01"},
                                                    {TrackColumn::Size, QString::number(QFileInfo(path).size())},
                                                    {TrackColumn::BitRate, "192"},
                                                    {TrackColumn::FileName, path}});
        // Playlist 0 lists every track by its row number as text. The new row's number is the
        // count minus one, so the first track is "0".
        store.PlaylistRows(0) << QString::number(store.TrackCount() - 1);
    }

    static ConvertSelectedSettings Settings(const QString &folder)
    {
        ConvertSelectedSettings settings;
        settings.programs = UploadFixture::Programs();
        settings.aacInfo.aacd = settings.programs.aacd;
        settings.replaceSource = false;
        settings.destinationFolder = folder;
        settings.parallelConversions = 1; // the log in line order
        return settings;
    }

private slots:
    // The selected lines of a playlist's view, in line order, name their rows through the
    // playlist's slot; a line whose item is no row number is logged and skipped. The list is
    // locked and the gate held until the finish step, which redisplays and fills the bars.
    void convertsTheRowsBehindTheSelectedLines()
    {
        UploadFixture f;
        TrackStore store;
        FakeUi ui;
        RunGate gate;
        addTrack(store, f.makeMp3("a.mp3", 192));
        addTrack(store, f.makeMp3("b.mp3", 192));
        store.PlaylistNames() << "All music"
                              << "Mix";
        store.PlaylistRows(1) = QStringList({"1", "zz", "0"});
        store.SetSelectedPlaylist(1);
        const QString out = f.pc.filePath("out");

        ConvertSelected run(store, ui);
        const QList<bool> &locks = ui.trackListLocks;
        QSignalSpy finished(&run, &ConvertSelected::finished);
        // The first Start takes the gate's entry and locks the track list before returning.
        QVERIFY(run.Start({0, 1, 2}, 3, Settings(out), gate.enter(RunGate::Kind::Background, "Convert selected")));
        QVERIFY(gate.held());
        QCOMPARE(locks, QList<bool>{true});
        // A second Start while the first still runs is refused.
        QVERIFY(!run.Start({0}, 3, Settings(out), gate.enter(RunGate::Kind::Background, "Convert selected")));

        QVERIFY(finished.wait(60000));
        QVERIFY(finished.first().at(0).value<WorkerOutcome>().done());
        QCOMPARE(locks, QList<bool>({true, false}));
        QVERIFY(!gate.held());
        const TrackTable &tracks = store.TrackListHolder();
        // The rows keep their store order although b was converted first. Each FileName now points
        // into the out folder.
        QCOMPARE(tracks.column(TrackColumn::FileName), QStringList({out + "/a.mp3", out + "/b.mp3"}));
        // The sources were made at 192. The settings' default set gives 128.
        QCOMPARE(tracks.column(TrackColumn::BitRate), QStringList({"128", "128"}));
        QCOMPARE(tracks.value(TrackColumn::Size, 0), QString::number(QFileInfo(out + "/a.mp3").size()));
        // The skip message counts lines from 1. The closing line is expected even though both
        // files were converted, since the skipped line is the one not converted.
        QCOMPARE(ui.log, QStringList({"Line 2 of the tracklist names no track; it is skipped.", "Encoding file: b.mp3",
                                      "b.mp3 was converted", "Encoding file: a.mp3", "a.mp3 was converted",
                                      "Not all files were converted; the lines above say which."}));
        QVERIFY(ui.refreshCount > 0);
        // The very last progress update goes to the encoding bar.
        QCOMPARE(ui.progress.last().bar, Ui::Bar::Encoding);
        // Searches backwards for the last Overall update, which must read 2 of 2.
        const auto overall = std::find_if(ui.progress.crbegin(), ui.progress.crend(),
                                          [](const FakeUi::Progress &p) { return p.bar == Ui::Bar::Overall; });
        QCOMPARE(overall->value, 2);
        QCOMPARE(overall->maximum, 2);
    }

    // After Abort the track list stays locked and the gate held until the worker has ended.
    void abortKeepsTheLockUntilTheWorkerEnds()
    {
        UploadFixture f;
        TrackStore store;
        FakeUi ui;
        RunGate gate;
        const QString pidFile = f.work.filePath("lame.pid");
        // The script is set as lame. It writes its PID and then, through exec, becomes a 60-second
        // sleep with the same PID, so the run stalls inside the encoder.
        const QString lame = AudioFixture::WriteScript(
            f.work.filePath("slowlame"), QStringLiteral("echo $$ > '%1'\nexec sleep 60\n").arg(pidFile).toUtf8());
        addTrack(store, f.makeMp3("a.mp3", 192));
        // The source's bytes are kept so the test can show the aborted run left the file
        // untouched.
        const QByteArray before = FileFixture::ReadAll(store.TrackListHolder().value(TrackColumn::FileName, 0));
        ConvertSelectedSettings settings = Settings(f.pc.filePath("out"));
        settings.programs.lame = lame;

        ConvertSelected run(store, ui);
        const QList<bool> &locks = ui.trackListLocks;
        QSignalSpy finished(&run, &ConvertSelected::finished);
        QVERIFY(run.Start({0}, 1, settings, gate.enter(RunGate::Kind::Background, "Convert selected")));
        // Waiting for the PID file ensures the encoder is running before Abort is called.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), 20000);
        run.Abort();
        // Abort returns at once, while the lock and the gate stay in place until finished arrives.
        QCOMPARE(locks, QList<bool>{true});
        QVERIFY(gate.held());
        QVERIFY(finished.wait(20000));
        QVERIFY(finished.first().at(0).value<WorkerOutcome>().aborted());
        QCOMPARE(locks, QList<bool>({true, false}));
        QVERIFY(!gate.held());
        // The row keeps its old bit rate and its source file stays byte for byte the same.
        QCOMPARE(store.TrackListHolder().value(TrackColumn::BitRate, 0), QString("192"));
        QCOMPARE(FileFixture::ReadAll(store.TrackListHolder().value(TrackColumn::FileName, 0)), before);
    }

    // A run that cannot start its work says why in a message box and in the log.
    void aFailedRunIsShown()
    {
        UploadFixture f;
        TrackStore store;
        FakeUi ui;
        RunGate gate;
        addTrack(store, f.makeMp3("a.mp3", 192));
        // A plain file named blocker makes it impossible to create blocker/out as a folder.
        FileFixture::WriteAll(f.pc.filePath("blocker"), "x");
        ConvertSelected run(store, ui);
        QSignalSpy finished(&run, &ConvertSelected::finished);
        // Start still succeeds, and the failure arrives through finished.
        QVERIFY(run.Start({0}, 1, Settings(f.pc.filePath("blocker/out")),
                          gate.enter(RunGate::Kind::Background, "Convert selected")));
        QVERIFY(finished.wait(20000));
        const QString text =
            "The folder " + f.pc.filePath("blocker/out") + " cannot be created; nothing was converted.";
        // The same text goes to exactly one warning box and to the log.
        QCOMPARE(ui.warnings, QStringList{text});
        QVERIFY(ui.log.contains(text));
        QVERIFY(!gate.held());
    }
};

// Registers the class so that RunAll runs it, either with the rest or alone when
// BRINDLE_TEST_CLASS names it.
BRINDLE_TEST(ConvertSelectedRunTest)
#include "ConvertSelectedRunTest.moc"
