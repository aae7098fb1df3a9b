// The phone commands without a window: what they refuse, a card that goes away, the guard
// against a second scan, Abort and an owner that goes away during a scan, the result of a scan
// on the worker against the steps done one by one, and deleting the phone's database.

#include "common/FakeUi.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "phonedb/PhoneDbFixture.h"

#include "phonedb/ThreadBuildDB.h"
#include "platform/DriveTable.h"
#include "trackstore/TrackStore.h"
#include "transfer/PhoneDatabaseLoad.h"
#include "transfer/PhoneScan.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records the window's steps around a run besides what FakeUi records.
class RecordingUi : public FakeUi
{
public:
    QStringList steps;

    void lockTrackList(bool locked) override { steps << (locked ? "list off" : "list on"); }
    void setPanelOpen(Panel panel, bool open) override
    {
        steps << QStringLiteral("%1 %2").arg(panel == Panel::Log ? "Log" : "Playlists", open ? "open" : "closed");
    }
};

// A sink whose calls come on the worker: `started` runs `onStarted`, `finished` `onFinished`.
struct HookSink
{
    std::function<void()> onStarted;
    std::function<void()> onFinished;
    iTunesDB::DatabaseReadSink sink;

    HookSink()
    {
        sink.started = [this](const QString &) {
            if (onStarted)
                onStarted();
        };
        sink.finished = [this](qint64) {
            if (onFinished)
                onFinished();
        };
    }
};

} // namespace

class PhoneScanTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> card_;
    TrackStore store_;
    RecordingUi ui_;

    void keepOneTrack()
    {
        PhoneDbFixture::AddRow(store_, PhoneDbFixture::NumberedRow(1));
        store_.PlaylistRows(0) << "0";
    }

private slots:
    void initTestCase()
    {
        card_ = std::make_unique<QTemporaryDir>();
        DriveTable::Instance().setDrive(u'E', card_->path());
        QString error;
        QVERIFY2(PhoneDbFixture::WriteFiveTrackCard(&error), qPrintable(error));
    }

    void init()
    {
        DriveTable::Instance().setDrive(u'E', card_->path());
        store_ = TrackStore();
        PhoneScan::ResetStore(store_);
        ui_ = RecordingUi();
    }

    void cleanupTestCase() { DriveTable::Instance().clear(); }

    void scanStepsInOrder()
    {
        PhoneScan scan(store_, ui_);
        int resets = 0;
        connect(&scan, &PhoneScan::windowReset, [&] {
            ui_.steps << "reset";
            ++resets;
        });
        QVERIFY(scan.ScanMobile(u'e', {}));
        // The old tracklist stays until the scan's result replaces it in one step.
        QCOMPARE(ui_.steps, QStringList({"list off", "Log open"}));
        scan.waitForFinished();
        QCOMPARE(ui_.steps, QStringList({"list off", "Log open", "reset", "Log closed", "list on"}));
        QCOMPARE(store_.TrackCount(), 6);
        QCOMPARE(ui_.log.last(), QStringLiteral("Scan mobile: COMPLETE!"));
        QVERIFY(ui_.warnings.isEmpty());
        QCOMPARE(resets, 1);
    }

    // The scan on the worker gives what the load, the dead-link check and the search for files
    // give when run one by one on this thread.
    void workerScanMatchesTheStepsOneByOne()
    {
        TrackStore direct;
        FakeUi directUi;
        PhoneScan::ResetStore(direct);
        QVERIFY(LoadPhoneDatabase(direct, directUi, DatabasePath(u'E'), u'E').ok());
        RemoveDeadLinks(direct, directUi);

        keepOneTrack();
        PhoneScan scan(store_, ui_);
        QVERIFY(scan.ScanMobile(u'E', {}));
        scan.waitForFinished();
        const QStringList log = {"Reading iTunes database...", "Building playlists...", "Reading play counts info",
                                 "Searching for bad links...", "Scan mobile: COMPLETE!"};
        QCOMPARE(directUi.log, log.mid(0, 4));
        QCOMPARE(ui_.log, log);
        // The database's rows first, as loaded; then the two files the search found.
        QCOMPARE(store_.TrackCount(), direct.TrackCount() + 2);
        const TrackTable &tracks = store_.TrackListHolder();
        for (const QString &column : direct.TrackListHolder().columnNames())
            QCOMPARE(tracks.column(column).mid(0, direct.TrackCount()), direct.TrackListHolder().column(column));
        QCOMPARE(tracks.column(TrackColumn::PlayCounts), QStringList({"3", "0", "1", "9", "0", "0"}));
        QCOMPARE(store_.PlaylistNames(), direct.PlaylistNames());
        QCOMPARE(store_.PlaylistRows(1), direct.PlaylistRows(1));
        QCOMPARE(store_.PlaylistRows(0), QStringList({"0", "1", "2", "3", "4", "5"}));
        QCOMPARE(store_.DeletedHolder().rowCount(), 0);
    }

    void refusedDrivesChangeNothing_data()
    {
        QTest::addColumn<QChar>("drive");
        QTest::addColumn<QString>("warning");
        QTest::newRow("floppy A") << QChar(u'A') << "You can't choose floppy drive!";
        QTest::newRow("floppy b") << QChar(u'b') << "You can't choose floppy drive!";
        QTest::newRow("unassigned") << QChar(u'Q') << "The phone's card (Q:) cannot be reached. Nothing was changed.";
        QTest::newRow("none chosen") << QChar() << "";
    }

    void refusedDrivesChangeNothing()
    {
        QFETCH(QChar, drive);
        QFETCH(QString, warning);
        keepOneTrack();
        PhoneScan scan(store_, ui_);
        QVERIFY(!scan.ScanMobile(drive, {}));
        QVERIFY(!scan.ReadDatabase(drive));
        QCOMPARE(store_.TrackCount(), 1);
        QCOMPARE(ui_.warnings.size(), 2);
        if (!warning.isEmpty())
            QCOMPARE(ui_.warnings.first(), warning);
        QVERIFY(ui_.steps.isEmpty());
    }

    void scanForFilesOnAFloppyStillCompletesAllMusic()
    {
        keepOneTrack();
        store_.PlaylistRows(0).clear();
        PhoneScan scan(store_, ui_);
        QVERIFY(scan.ScanForFiles(u'A', {}));
        QCOMPARE(ui_.warnings, QStringList({"You can't choose floppy drive!"}));
        QCOMPARE(store_.PlaylistRows(0), QStringList({"0"}));
        QCOMPARE(ui_.refreshCount, 1);
    }

    void aSecondScanIsRefusedWhileOneRuns()
    {
        PhoneScan scan(store_, ui_);
        QVERIFY(scan.ScanMobile(u'E', {}));
        QVERIFY(scan.running());
        // A button, a menu entry or the detection timer while the scan runs.
        QVERIFY(!scan.ScanMobile(u'E', {}));
        QVERIFY(!scan.ScanForFiles(u'E', {}));
        QVERIFY(!scan.ReadDatabase(u'E'));
        scan.waitForFinished();
        QCOMPARE(store_.TrackCount(), 6);
        QVERIFY(!scan.running());
        QVERIFY(scan.ScanMobile(u'E', {})); // and the next one runs again
        scan.waitForFinished();
        QCOMPARE(ui_.log.count("Scan mobile: COMPLETE!"), 2);
    }

    void aCardPulledDuringTheScanKeepsWhatWasRead()
    {
        PhoneScan scan(store_, ui_);
        HookSink hooks;
        hooks.onFinished = [] { DriveTable::Instance().removeDrive(u'E'); };
        scan.setDatabaseSink(&hooks.sink);
        QVERIFY(scan.ScanMobile(u'E', {}));
        scan.waitForFinished();
        // The database's tracks stay, none taken for dead; nothing was searched on the card.
        QCOMPARE(store_.TrackCount(), 5);
        QCOMPARE(store_.PlaylistRows(0).size(), 5);
        QCOMPARE(ui_.warnings.size(), 1);
        QVERIFY(ui_.warnings.first().contains("went away"));
        QVERIFY(ui_.log.last().contains("went away"));
        QVERIFY(!ui_.log.contains("Scan mobile: COMPLETE!"));
        QCOMPARE(ui_.steps.last(), QStringLiteral("list on"));
        QVERIFY(!ui_.steps.contains("Log closed"));
    }

    // Abort during a scan: the database's rows are kept, the search for files stops at once and
    // the log says so.
    void abortStopsTheSearchAndKeepsWhatWasRead()
    {
        PhoneScan scan(store_, ui_);
        HookSink hooks;
        hooks.onStarted = [&scan] { scan.Abort(); };
        scan.setDatabaseSink(&hooks.sink);
        QVERIFY(scan.ScanMobile(u'E', {}));
        scan.waitForFinished();
        QCOMPARE(store_.TrackCount(), 4);
        QCOMPARE(store_.PlaylistRows(0), QStringList({"0", "1", "2", "3"}));
        QVERIFY(ui_.warnings.isEmpty());
        QCOMPARE(ui_.log.last(), QStringLiteral("Abort: the search for files stopped in E:\\iTunes\\ after 0 new "
                                                "files; the tracks read so far are kept."));
        QVERIFY(!ui_.steps.contains("Log closed"));
        QCOMPARE(ui_.steps.last(), QStringLiteral("list on"));
    }

    // The owner goes away (the window closes) during a scan: the worker stops, and the store
    // keeps what it held before the scan, never a half-read table.
    void anOwnerGoneDuringTheScanLeavesTheStoreAsItWas()
    {
        keepOneTrack();
        const TrackStore before = store_;
        {
            PhoneScan scan(store_, ui_);
            QVERIFY(scan.ScanMobile(u'E', {}));
        }
        QCoreApplication::processEvents();
        QCOMPARE(store_.TrackCount(), 1);
        QCOMPARE(store_.TrackListHolder().column(TrackColumn::FileName),
                 before.TrackListHolder().column(TrackColumn::FileName));
        QCOMPARE(store_.PlaylistRows(0), QStringList({"0"}));
        QVERIFY(!ui_.log.contains("Scan mobile: COMPLETE!"));
    }

    // Folder links on a card (not on FAT, but on a folder that stands for the card): each real
    // folder is searched once, by its own path, so every file gets one row.
    void linkedFoldersAreSearchedOnce()
    {
        QTemporaryDir base;
        const QString card = base.filePath("card");
        const QString outside = base.filePath("outside");
        QVERIFY(QDir().mkpath(card + "/mobile/audio") && QDir().mkpath(card + "/iTunes") && QDir().mkpath(outside));
        const QString wav = base.filePath("tone.wav");
        QString error;
        QVERIFY(AudioFixture::WriteWav(wav, 0.5));
        QVERIFY2(AudioFixture::MakeMp3(wav, card + "/x.mp3", {"-b", "128"}, &error), qPrintable(error));
        QVERIFY(QFile::copy(card + "/x.mp3", card + "/mobile/audio/a.mp3"));
        QVERIFY(QFile::copy(card + "/x.mp3", outside + "/o.mp3"));
        QVERIFY(QFile::link(card, card + "/mobile/loop"));                   // the card's root
        QVERIFY(QFile::link(base.path(), card + "/mobile/up"));              // the folder above the card
        QVERIFY(QFile::link(card + "/mobile/audio", card + "/iTunes/more")); // into \mobile\, searched later
        QVERIFY(QFile::link(card + "/iTunes", card + "/mobile/it"));         // \iTunes\, searched before
        QVERIFY(QFile::link(outside, card + "/iTunes/out"));                 // a folder off the card
        DriveTable::Instance().setDrive(u'F', card);

        PhoneScan scan(store_, ui_);
        QVERIFY(scan.ScanMobile(u'F', {}));
        scan.waitForFinished();
        DriveTable::Instance().removeDrive(u'F');
        QStringList found = store_.TrackListHolder().column(TrackColumn::FileName);
        found.sort();
        QCOMPARE(found, QStringList({"F:\\iTunes\\out\\o.mp3", "F:\\mobile\\audio\\a.mp3", "F:\\x.mp3"}));
    }

    void deletePhoneDatabaseRemovesTheFolderForGood()
    {
        QTemporaryDir other;
        DriveTable::Instance().setDrive(u'F', other.path());
        const QString folder = other.filePath("iTunes/iTunes_Control/iTunes");
        FileFixture::WriteAll(folder + "/iTunesDB", "db");
        FileFixture::WriteAll(folder + "/Sub Folder/Play Counts", "pc");
        QFile::setPermissions(folder + "/iTunesDB", QFile::ReadOwner);
        FileFixture::WriteAll(other.filePath("mobile/audio/keep.mp3"), "music");

        PhoneScan scan(store_, ui_);
        keepOneTrack();
        scan.DeletePhoneDatabase(u'f');
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(QFileInfo::exists(other.filePath("iTunes/iTunes_Control")));
        QVERIFY(QFileInfo::exists(other.filePath("mobile/audio/keep.mp3")));
        QCOMPARE(store_.TrackCount(), 1);
        QVERIFY(ui_.warnings.isEmpty());
        QVERIFY(ui_.log.isEmpty());
        DriveTable::Instance().removeDrive(u'F');
    }

    void deletePhoneDatabaseOnAnUnassignedLetterDeletesNothing()
    {
        // The working folder holds an iTunes tree: an unmapped letter must never fall back to it.
        QTemporaryDir work;
        FileFixture::WriteAll(work.filePath("iTunes/iTunes_Control/iTunes/iTunesDB"), "db");
        const QString before = QDir::currentPath();
        QDir::setCurrent(work.path());
        PhoneScan scan(store_, ui_);
        scan.DeletePhoneDatabase(u'Q');
        QDir::setCurrent(before);
        QVERIFY(QFileInfo::exists(work.filePath("iTunes/iTunes_Control/iTunes/iTunesDB")));
        QCOMPARE(ui_.warnings.size(), 1);
    }
};

BRINDLE_TEST(PhoneScanTest)
#include "PhoneScanTest.moc"
