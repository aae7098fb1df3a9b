// The phone commands without a window: what they refuse, a card that goes away, the guard
// against a second scan, and deleting the phone's database.

#include "common/FakeUi.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "phonedb/PhoneDbFixture.h"

#include "platform/DriveTable.h"
#include "trackstore/TrackStore.h"
#include "transfer/PhoneScan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

class RecordingHost : public PhoneScanHost
{
public:
    QStringList steps;
    std::function<void()> onBetweenFiles;

    void setTrackListEnabled(bool enabled) override { steps << (enabled ? "list on" : "list off"); }
    void setPanelOpen(Panel panel, bool open) override
    {
        steps << QStringLiteral("%1 %2").arg(panel == Panel::Log ? "Log" : "Playlists", open ? "open" : "closed");
    }
    void resetWindow() override { steps << "reset"; }
    void betweenFiles() override
    {
        if (onBetweenFiles)
            onBetweenFiles();
    }
};

} // namespace

class PhoneScanTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> card_;
    TrackStore store_;
    FakeUi ui_;
    RecordingHost host_;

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
        ui_ = FakeUi();
        host_ = RecordingHost();
    }

    void cleanupTestCase() { DriveTable::Instance().clear(); }

    void scanStepsInOrder()
    {
        PhoneScan scan(store_, ui_, host_);
        QVERIFY(scan.ScanMobile(u'e', {}));
        QCOMPARE(host_.steps, QStringList({"list off", "Log open", "reset", "Log closed", "list on"}));
        QCOMPARE(store_.TrackCount(), 6);
        QCOMPARE(ui_.log.last(), QStringLiteral("Scan mobile: COMPLETE!"));
        QVERIFY(ui_.warnings.isEmpty());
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
        PhoneScan scan(store_, ui_, host_);
        QVERIFY(!scan.ScanMobile(drive, {}));
        QVERIFY(!scan.ReadDatabase(drive));
        QCOMPARE(store_.TrackCount(), 1);
        QCOMPARE(ui_.warnings.size(), 2);
        if (!warning.isEmpty())
            QCOMPARE(ui_.warnings.first(), warning);
        QVERIFY(host_.steps.isEmpty());
    }

    void scanForFilesOnAFloppyStillCompletesAllMusic()
    {
        keepOneTrack();
        store_.PlaylistRows(0).clear();
        PhoneScan scan(store_, ui_, host_);
        QVERIFY(scan.ScanForFiles(u'A', {}));
        QCOMPARE(ui_.warnings, QStringList({"You can't choose floppy drive!"}));
        QCOMPARE(store_.PlaylistRows(0), QStringList({"0"}));
        QCOMPARE(ui_.refreshCount, 1);
    }

    void aSecondScanIsRefusedWhileOneRuns()
    {
        PhoneScan scan(store_, ui_, host_);
        int refused = 0;
        host_.onBetweenFiles = [&] {
            // A button, a menu entry or the detection timer, while the scan lets events run.
            refused += !scan.ScanMobile(u'E', {});
            refused += !scan.ScanForFiles(u'E', {});
            refused += !scan.ReadDatabase(u'E');
        };
        QVERIFY(scan.ScanMobile(u'E', {}));
        QVERIFY(refused >= 3);
        QCOMPARE(refused % 3, 0);
        QCOMPARE(store_.TrackCount(), 6);
        QVERIFY(!scan.running());
        QVERIFY(scan.ScanMobile(u'E', {})); // and the next one runs again
    }

    void aCardPulledDuringTheScanKeepsWhatWasRead()
    {
        PhoneScan scan(store_, ui_, host_);
        host_.onBetweenFiles = [] { DriveTable::Instance().removeDrive(u'E'); };
        QVERIFY(scan.ScanMobile(u'E', {}));
        // The database's tracks whose files were there stay; nothing was found on the card.
        QCOMPARE(store_.TrackCount(), 4);
        QCOMPARE(store_.PlaylistRows(0).size(), 4);
        QCOMPARE(ui_.warnings.size(), 1);
        QVERIFY(ui_.warnings.first().contains("went away"));
        QVERIFY(!ui_.log.contains("Scan mobile: COMPLETE!"));
        QCOMPARE(host_.steps.last(), QStringLiteral("list on"));
        QVERIFY(!host_.steps.contains("Log closed"));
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

        PhoneScan scan(store_, ui_, host_);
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
        PhoneScan scan(store_, ui_, host_);
        scan.DeletePhoneDatabase(u'Q');
        QDir::setCurrent(before);
        QVERIFY(QFileInfo::exists(work.filePath("iTunes/iTunes_Control/iTunes/iTunesDB")));
        QCOMPARE(ui_.warnings.size(), 1);
    }
};

BRINDLE_TEST(PhoneScanTest)
#include "PhoneScanTest.moc"
