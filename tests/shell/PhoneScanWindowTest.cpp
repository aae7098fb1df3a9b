// The phone commands in the window offscreen, with the card on a temporary folder named in
// the [DRIVES] section of the settings file, and card detection with a scripted card library.

#include "common/AudioFixture.h"
#include "common/FakeUi.h"
#include "common/FileFixture.h"
#include "common/ScriptedCardLibrary.h"
#include "common/TestRegistry.h"
#include "phonedb/PhoneDbFixture.h"
#include "shell/WindowLookup.h"

#include "platform/DriveTable.h"
#include "shell/ActionsPanel.h"
#include "shell/CollapsiblePanel.h"
#include "shell/IntakeController.h"
#include "shell/MainWindow.h"
#include "shell/PhoneController.h"
#include "shell/PhoneDriveWidget.h"
#include "shell/PlaylistController.h"
#include "shell/PlaylistListWidget.h"
#include "shell/SidePanelBar.h"
#include "shell/TrackListController.h"
#include "shell/TrackListView.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Returns a sorted copy, for comparing rows whose order the test does not fix, such as the files a
// scan finds beyond those the database lists.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// Object names of the five side panels, all of which must be collapsed after a detected card has
// been scanned.
const char *const kPanels[] = {"jvGroupActions", "jvGroupPlaylists", "jvGroupEditTags", "jvGroupMediaPlayer",
                               "jvGroupLog"};

} // namespace

// Each test gets a fresh program folder and card folder from init, builds its own window through
// openWindow, and has the window destroyed before the drive table is cleared in cleanup.
class PhoneScanWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> programFolder_;
    std::unique_ptr<QTemporaryDir> card_;
    FakeUi ui_;
    // Non-owning pointer to the library handed to the window; it stays null when openWindow is
    // called with scriptedLibrary false, so only tests that keep the scripted library may use it.
    ScriptedCardLibrary *library_ = nullptr;
    std::unique_ptr<MainWindow> window_;

    // Finds a side panel by object name through the side panel bar, so tests can open one or check
    // whether it is expanded.
    CollapsiblePanel *Panel(const char *objectName)
    {
        return Named<SidePanelBar>(window_.get(), "sbSidePanels")->panel(QLatin1String(objectName));
    }

    // A window whose settings file names the card as drive E.
    void openWindow(const QByteArray &settings = {}, bool scriptedLibrary = true)
    {
        // The caller's settings text is appended after the [DRIVES] line, so text such as
        // "[SETTINGS]\n..." starts a section of its own; the file is written before the window is
        // built so the window reads it.
        FileFixture::WriteAll(programFolder_->filePath("brindle.ini"),
                              "[DRIVES]\nE=" + card_->path().toUtf8() + "\n" + settings);
        window_ = std::make_unique<MainWindow>(ProgramPaths::ForFolders(programFolder_->path(), AudioFixture::BinDir()),
                                               &ui_);
        // An empty volume list leaves the window no system volumes, so a card can only be found
        // through the card library or the built-in probe.
        window_->phone().setVolumeSource([] { return QList<Volume>(); });
        // With scriptedLibrary false no library is set, and detection falls back to the built-in
        // probe of the [DRIVES] folder.
        if (scriptedLibrary) {
            auto library = std::make_unique<ScriptedCardLibrary>();
            library_ = library.get();
            window_->phone().setCardLibrary(std::move(library));
        }
        window_->start();
        window_->show();
        // QVERIFY in a helper returns only from the helper, so a failure here is recorded while
        // the calling test goes on.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    // One string per tracklist row, in row order, for the named column.
    QStringList column(const QString &name) const { return window_->store().TrackListHolder().column(name); }

    void writeCard()
    {
        QString error;
        // The fixture writes to drive E, which init maps to the card folder.
        QVERIFY2(PhoneDbFixture::WriteFiveTrackCard(&error), qPrintable(error));
    }

    // Only a scan that ran to its end logs this line, so refused or skipped scans leave the count
    // unchanged.
    int completedScans() const { return int(ui_.log.count("Scan mobile: COMPLETE!")); }
    // A scan runs on its worker; its result is in the store once it has ended.
    void waitForScan() { QTRY_VERIFY(!window_->phone().phoneScan().running()); }

private slots:
    void init()
    {
        programFolder_ = std::make_unique<QTemporaryDir>();
        // The card's folder name has a space and non-Cyrillic-free characters, so every scan also
        // checks non-ASCII paths; QTemporaryDir replaces the XXXXXX with random characters.
        card_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/Карта телефона XXXXXX");
        DriveTable::Instance().setDrive(u'E', card_->path()); // for writing the card
        // Clears the log, warnings and queued answers left by the previous test.
        ui_ = FakeUi();
    }

    void cleanup()
    {
        // The window goes first, since it may still use drive E while the drive table is cleared.
        window_.reset();
        DriveTable::Instance().clear();
    }

    // The five-track card gives six rows: four the database lists, in database order, then two
    // files found only on the card.
    void scanShowsTheCardsTracksPlaylistsAndPlayCounts()
    {
        writeCard();
        openWindow();
        QCOMPARE(window_->phone().phoneDrive(), QChar(u'E'));
        window_->phone().scanPhone();
        // QTRY_VERIFY polls with the event loop running until the worker ends or the timeout runs
        // out.
        QTRY_VERIFY(!window_->phone().phoneScan().running());

        const QStringList files = column(TrackColumn::FileName);
        QCOMPARE(files.size(), 6);
        QCOMPARE(files.mid(0, 4), QStringList({"E:\\mobile\\audio\\t1.mp3", "E:\\mobile\\audio\\t2.mp3",
                                               "E:\\mobile\\audio\\t4.mp3", "E:\\mobile\\audio\\t5.mp3"}));
        // The two extra files are sorted because the order in which they are found is not checked.
        QCOMPARE(Sorted(files.mid(4)), QStringList({"E:\\mobile\\audio\\New One.mp3", "E:\\mobile\\audio\\new2.mp3"}));
        // Database tracks carry their play counts 3, 0, 1 and 9; the two files found only on the
        // card get 0.
        QCOMPARE(column(TrackColumn::PlayCounts), QStringList({"3", "0", "1", "9", "0", "0"}));
        const int newOne = int(files.indexOf("E:\\mobile\\audio\\New One.mp3"));
        QCOMPARE(window_->store().GetTrackField(newOne, FieldArtist), QStringLiteral("New Artist"));

        TrackStore &store = window_->store();
        QCOMPARE(store.PlaylistNames().size(), 2);
        QCOMPARE(store.PlaylistNames().at(1), QStringLiteral("Road"));
        // The Road playlist holds rows 0 and 3, which are t1 and t5 in the files order above.
        QCOMPARE(store.PlaylistRows(1), QStringList({"0", "3"}));
        // All music at index 0 lists every row, 0 to 5.
        QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1", "2", "3", "4", "5"}));

        QCOMPARE(completedScans(), 1);
        // After a scan that succeeded the log panel stays collapsed.
        QVERIFY(!Panel("jvGroupLog")->isExpanded());
        QVERIFY(Named<TrackListView>(window_.get(), "JvPlaylist")->isEnabled());
        QCOMPARE(Named<TrackListView>(window_.get(), "JvPlaylist")->model()->rowCount(), 6);
        QCOMPARE(Named<PlaylistListWidget>(window_.get(), "ListBoxPlayLists")->count(), 2);
    }

    void rootFolderFilesByExtension()
    {
        QTemporaryDir work;
        const QString wav = work.filePath("tone.wav");
        QVERIFY(AudioFixture::WriteWav(wav, 1.0));
        QString error;
        // Real encoded files, so the scan can read their headers; error carries the tool's message
        // on failure.
        QVERIFY2(AudioFixture::MakeMp3(wav, card_->filePath("x.mp3"), {"-b", "128"}, &error), qPrintable(error));
        QVERIFY2(AudioFixture::MakeM4a(wav, card_->filePath("x.mp4"), {"-cbr", "96"}, &error), qPrintable(error));
        FileFixture::WriteAll(card_->filePath("x.mpg"), "video");
        FileFixture::WriteAll(card_->filePath("x.wma"), "wma");
        openWindow();
        window_->phone().scanPhone();
        QTRY_VERIFY(!window_->phone().phoneScan().running());
        // Only the .mp3 and .mp4 files in the card's root become tracks; .mpg and .wma are passed
        // over without any warning.
        QCOMPARE(Sorted(column(TrackColumn::FileName)), QStringList({"E:\\x.mp3", "E:\\x.mp4"}));
        // Without a database every row gets play count 0.
        QCOMPARE(column(TrackColumn::PlayCounts), QStringList({"0", "0"}));
        QVERIFY(ui_.warnings.isEmpty());
    }

    void bothBoxesUncheckedLeaveOnlyAllMusic()
    {
        writeCard();
        openWindow();
        window_->phone().scanPhone();
        QTRY_VERIFY(!window_->phone().phoneScan().running());
        QCOMPARE(window_->store().TrackCount(), 6);

        Named<QCheckBox>(window_.get(), "cbReadDB")->setChecked(false);
        Named<QCheckBox>(window_.get(), "cbReadFiles")->setChecked(false);
        window_->phone().scanPhone();
        QTRY_VERIFY(!window_->phone().phoneScan().running());
        // With neither box checked the scan still runs to completion (two in the log) but leaves
        // no tracks and only the All music playlist.
        QCOMPARE(window_->store().TrackCount(), 0);
        QCOMPARE(window_->store().PlaylistNames(), QStringList({"All music"}));
        QCOMPARE(Named<PlaylistListWidget>(window_.get(), "ListBoxPlayLists")->count(), 1);
        QCOMPARE(completedScans(), 2);
        // The boxes are settings: they are written at exit.
        QVERIFY(!window_->settings().readDB);
        // The unchecked boxes are already in the settings object while the window is still open.
        QVERIFY(!window_->settings().readFiles);
    }

    void resetThenScanForFilesGivesNoPlayCounts()
    {
        writeCard();
        openWindow();
        window_->phone().scanPhone();
        QTRY_VERIFY(!window_->phone().phoneScan().running());
        // resetProgram empties the tracklist and leaves only All music in the playlist list.
        window_->phone().resetProgram();
        QCOMPARE(window_->store().TrackCount(), 0);
        QCOMPARE(Named<PlaylistListWidget>(window_.get(), "ListBoxPlayLists")->count(), 1);

        window_->phone().scanPhoneForFiles();
        QTRY_VERIFY(!window_->phone().phoneScan().running());
        QCOMPARE(window_->store().TrackCount(), 6);
        // Scanning for files alone reads no database, so all six rows have play count 0 and the
        // Road playlist is not rebuilt.
        QCOMPARE(column(TrackColumn::PlayCounts), QStringList(6, "0"));
        QCOMPARE(window_->store().PlaylistNames(), QStringList({"All music"}));
        QCOMPARE(window_->store().PlaylistRows(0).size(), 6);
    }

    void readDatabaseOpensPlaylists()
    {
        writeCard();
        openWindow();
        window_->phone().readPhoneDatabase();
        QTRY_VERIFY(!window_->phone().phoneScan().running());
        // Reading only the database gives its four tracks, without the two files found only on the
        // card, and expands the playlists panel.
        QCOMPARE(window_->store().TrackCount(), 4);
        QVERIFY(Panel("jvGroupPlaylists")->isExpanded());
    }

    void detectedCardIsScannedOnce()
    {
        writeCard();
        // Auto detection on, with the database read on detection and a 500 ms check interval.
        openWindow("[SETTINGS]\nAutoDetect=1\nAutoReadDB=1\nTransFlashDetectInterval=500\n");
        QTimer *timer = Named<QTimer>(window_.get(), "TransFlashTimer");
        QVERIFY(timer->isActive());
        // With auto detection on, the drive selector is hidden.
        QVERIFY(Named<PhoneDriveWidget>(window_.get(), "JvDriveCombo1")->isHidden());

        // A lower-case letter still matches drive E.
        library_->attach('e');
        // An expanded panel is opened first so the test can see the scan collapse every panel.
        Named<SidePanelBar>(window_.get(), "sbSidePanels")->open(Panel("jvGroupEditTags"));
        window_->phone().checkForCard();
        waitForScan();
        QCOMPARE(completedScans(), 1);
        QCOMPARE(window_->store().TrackCount(), 6);
        // While the card is present the timer runs at 1500 ms, three times the configured 500.
        QCOMPARE(timer->interval(), 1500);
        for (const char *name : kPanels)
            QVERIFY2(!Panel(name)->isExpanded(), name);

        // A second check with the same card still attached starts no new scan.
        window_->phone().checkForCard();
        waitForScan();
        QCOMPARE(completedScans(), 1);

        library_->remove();
        window_->phone().checkForCard();
        waitForScan();
        // Once the card is gone the timer returns to the configured interval.
        QCOMPARE(timer->interval(), 500);
        library_->attach('E');
        window_->phone().checkForCard();
        waitForScan();
        // A card attached again after removal is scanned again, making two completed scans.
        QCOMPARE(completedScans(), 2);
    }

    void builtInProbeScansAFolderThatLooksLikeACard()
    {
        // No card library beside the program: the built-in probe looks at the [DRIVES] folder.
        openWindow("[SETTINGS]\nAutoDetect=1\nAutoReadDB=1\n", false);
        // The card folder holds no database yet, so the probe sees no card and nothing is scanned.
        window_->phone().checkForCard();
        waitForScan();
        QCOMPARE(completedScans(), 0);

        writeCard();
        window_->phone().checkForCard();
        waitForScan();
        // After the card is written, two checks give one scan: the second sees the same card.
        window_->phone().checkForCard();
        waitForScan();
        QCOMPARE(completedScans(), 1);
        QCOMPARE(window_->store().TrackCount(), 6);
    }

    void detectedLetterTheSelectorLacksKeepsThePhoneDrive()
    {
        writeCard();
        openWindow("[SETTINGS]\nAutoDetect=1\nAutoReadDB=0\n");
        // Q is not among the letters the drive selector offers.
        library_->attach('Q');
        window_->phone().checkForCard();
        QCOMPARE(window_->phone().phoneDrive(), QChar(u'E'));
        QCOMPARE(Named<PhoneDriveWidget>(window_.get(), "JvDriveCombo1")->selectedLetter(), QChar(u'E'));
        // With AutoReadDB off and an unknown letter, neither the phone drive nor the selector
        // changes and no scan runs.
        QCOMPARE(completedScans(), 0);
    }

    // A card detected while a long add lets events run between files must not start a scan
    // inside the add: the scan would reset the tracklist under it.
    void detectionWaitsForALongAdd()
    {
        writeCard();
        openWindow("[SETTINGS]\nAutoDetect=1\nAutoReadDB=1\n");
        QTemporaryDir music;
        const QString wav = music.filePath("tone.wav");
        QVERIFY(AudioFixture::WriteWav(wav, 0.5));
        QString error;
        QVERIFY2(AudioFixture::MakeMp3(wav, music.filePath("0.mp3"), {"-b", "128"}, &error), qPrintable(error));
        QStringList dropped;
        for (int i = 0; i < 40; ++i) {
            const QString name = music.filePath(QStringLiteral("Трек %1.mp3").arg(i));
            // The first file is the encoded one renamed; each later name is a copy of that first
            // one, giving 40 identical tracks with non-ASCII names.
            QVERIFY(i == 0 ? QFile::rename(music.filePath("0.mp3"), name) : QFile::copy(dropped.first(), name));
            dropped << name;
        }
        library_->attach('E');
        auto *timer = Named<QTimer>(window_.get(), "TransFlashTimer");
        // Interval 0 makes the timer fire each time the event loop runs during the add.
        timer->setInterval(0); // a tick at every chance the add gives
        QSignalSpy ticks(timer, &QTimer::timeout);

        // The add reads its files on a worker while the window handles events: the timer ticks
        // during it, and the card waits.
        window_->intake().DropFiles(dropped);
        QVERIFY(window_->intake().running());
        while (window_->intake().running()) {
            // While the add runs, the card library is never asked, so no detection, and hence no
            // scan, can start.
            QVERIFY(library_->calls.isEmpty());
            QTest::qWait(1);
        }
        QVERIFY(ticks.count() > 0);
        QCOMPARE(completedScans(), 0);
        // All 40 dropped files were added, none lost to a scan resetting the tracklist.
        QCOMPARE(window_->store().TrackCount(), 40);

        // Once the add is over, the card is scanned as usual.
        QTRY_COMPARE(completedScans(), 1);
    }

    // Commands that arrive while a scan runs are refused with a line in the log: a second scan,
    // and files dropped onto the window.
    void commandsDuringAScanAreRefused()
    {
        writeCard();
        openWindow();
        QTemporaryDir music;
        QVERIFY(AudioFixture::WriteWav(music.filePath("tone.wav"), 0.5));
        QString error;
        QVERIFY2(AudioFixture::MakeMp3(music.filePath("tone.wav"), music.filePath("x.mp3"), {"-b", "128"}, &error),
                 qPrintable(error));
        window_->phone().scanPhone();
        // The scan is still running right after the call, so it works on its worker while this
        // thread goes on.
        QVERIFY(window_->phone().phoneScan().running());
        // While it runs on its worker the window answers: commands are refused, and it can be
        // moved, resized and painted.
        window_->phone().scanPhone();
        // A drop while the scan runs is refused, like the second scan above.
        window_->intake().DropFiles({music.filePath("x.mp3")});
        window_->resize(window_->size() + QSize(40, 30));
        window_->move(window_->pos() + QPoint(10, 10));
        window_->repaint();
        QTRY_VERIFY(!window_->phone().phoneScan().running());
        QCOMPARE(completedScans(), 1);
        QCOMPARE(window_->store().TrackCount(), 6);
        // Two refusal lines: one for the second scan and one for the drop.
        QCOMPARE(ui_.log.count(QStringLiteral("Please wait until \"Scan mobile\" has finished.")), 2);
        // The gate the scan held is released once it ends.
        QVERIFY(!window_->gate().held());

        // With the scan over, both work again.
        window_->intake().DropFiles({music.filePath("x.mp3")});
        window_->intake().waitForFinished();
        // The drop refused during the scan succeeds now, adding a seventh row.
        QCOMPARE(window_->store().TrackCount(), 7);
    }

    void autoDetectOffNeverCallsTheLibrary()
    {
        openWindow("[SETTINGS]\nAutoDetect=0\n");
        library_->attach('E');
        window_->phone().checkForCard();
        window_->phone().resetProgram(); // enables the timer; the tick still checks the setting
        window_->phone().checkForCard();
        // With AutoDetect=0 neither the direct checks nor the check after resetProgram asks the
        // library.
        QVERIFY(library_->calls.isEmpty());
        // With auto detection off the drive selector is not hidden.
        QVERIFY(!Named<PhoneDriveWidget>(window_.get(), "JvDriveCombo1")->isHidden());
        Named<SidePanelBar>(window_.get(), "sbSidePanels")->open(Panel("jvGroupActions"));
        // isVisible needs its ancestors shown, so the selector only counts as visible once the
        // actions panel is open.
        QVERIFY(Named<PhoneDriveWidget>(window_.get(), "JvDriveCombo1")->isVisible());
    }
};

BRINDLE_TEST(PhoneScanWindowTest)
#include "PhoneScanWindowTest.moc"
