// "Use demo card" in the window offscreen: the demo card made in the data folder, named as a
// drive for this run, selected and scanned; and an update that puts the computer's music on it.

#include "common/AudioFixture.h"
#include "common/FakeUi.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "shell/WindowLookup.h"

#include "i18n/MessageTexts.h"
#include "phonedb/DatabaseReader.h"
#include "phonedb/PlayCounts.h"
#include "platform/DriveTable.h"
#include "shell/EmptyListHint.h"
#include "shell/IntakeController.h"
#include "shell/MainWindow.h"
#include "shell/PhoneController.h"
#include "shell/PhoneDriveWidget.h"
#include "shell/PlaylistListWidget.h"
#include "shell/SidePanelBar.h"
#include "shell/TrackListView.h"
#include "shell/UpdateController.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class DemoCardWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> programFolder_;
    std::unique_ptr<QTemporaryDir> data_;
    QTemporaryDir work_;
    FakeUi ui_;
    std::unique_ptr<MainWindow> window_;

    QString card() const { return data_->filePath("Demo/Card"); }

    void useDemoCard()
    {
        auto *entry = Named<QAction>(window_.get(), "Usedemocard1");
        QVERIFY(Named<QMenu>(window_.get(), "Mobilephone1")->actions().contains(entry));
        entry->trigger();
        // The card is made at once; its scan runs on a worker.
        QTRY_VERIFY(!window_->phone().phoneScan().running());
        QVERIFY2(ui_.warnings.isEmpty(), qPrintable(ui_.warnings.join('\n')));
        QVERIFY(!window_->gate().held());
    }

private slots:
    void init()
    {
        programFolder_ = std::make_unique<QTemporaryDir>();
        data_ = std::make_unique<QTemporaryDir>();
        DriveTable::Instance().setDrive(u'C', work_.path(), DriveType::Fixed);
        ui_ = FakeUi();
        window_ = std::make_unique<MainWindow>(
            ProgramPaths::ForFolders(programFolder_->path(), AudioFixture::BinDir(), data_->path()), &ui_);
        window_->phone().setVolumeSource([] { return QList<Volume>(); });
        window_->start();
        window_->show();
    }

    void cleanup()
    {
        window_.reset();
        DriveTable::Instance().clear();
    }

    // The empty window shows its hints (the media library's too); the demo card fills it: the
    // card's tracks (listed and found), its playlists and play counts, on a drive of its own that
    // the selector offers and the settings file never names. Using it again makes it afresh on
    // the same letter.
    void theDemoCardFillsTheWindow()
    {
        auto *hint = Named<EmptyListHint>(window_.get(), "lblTracklistEmpty");
        QVERIFY(hint->isVisible());
        Named<SidePanelBar>(window_.get(), "sbSidePanels")->setPanelOpen("jvGroupMediaDB", true);
        QVERIFY(Named<EmptyListHint>(window_.get(), "lblMediaDBEmpty")->isVisible());
        QCOMPARE(Named<EmptyListHint>(window_.get(), "lblMediaDBEmpty")->text(), Msg(u"empty_media_library"));

        useDemoCard();
        const QChar letter = window_->phone().phoneDrive();
        QCOMPARE(letter, QChar(u'Z'));
        QCOMPARE(DriveTable::Instance().root(letter), card());
        auto *selector = Named<PhoneDriveWidget>(window_.get(), "JvDriveCombo1");
        QCOMPARE(selector->selectedLetter(), letter);
        QVERIFY(selector->currentText().contains(Msg(u"demo_card_label")));

        TrackStore &store = window_->store();
        QCOMPARE(store.TrackCount(), 12); // ten in the database, two found on the card
        QCOMPARE(Named<PlaylistListWidget>(window_.get(), "ListBoxPlayLists")->count(), 3);
        QStringList counts;
        QCOMPARE(ReadPlayCounts("Z:\\iTunes\\iTunes_Control\\iTunes\\Play Counts", counts, 100), QString());
        QCOMPARE(store.TrackListHolder().column(TrackColumn::PlayCounts).mid(0, 10), counts);
        QVERIFY(!hint->isVisible());
        QVERIFY(ui_.log.join('\n').contains(QDir::toNativeSeparators(data_->filePath("Demo/Music to add"))));

        useDemoCard();
        QCOMPARE(window_->phone().phoneDrive(), letter);
        QCOMPARE(store.TrackCount(), 12);

        window_->finish();
        const QByteArray settings = FileFixture::ReadAll(programFolder_->filePath("brindle.ini"));
        QVERIFY(!settings.isEmpty());
        QVERIFY(!settings.contains("[DRIVES]"));
        QVERIFY(!settings.contains(card().toUtf8()));
    }

    // The computer's music added and "Update mobile..." run: the files land on the demo card,
    // those above MaxBitrate converted, and the card's database lists them.
    void anUpdatePutsTheComputersMusicOnTheCard()
    {
        useDemoCard();
        const QString computer = data_->filePath("Demo/Music to add");
        QStringList files;
        for (const QString &name : QDir(computer).entryList({"*.mp3"}, QDir::Files))
            files << computer + '/' + name;
        QVERIFY(files.size() >= 3);
        ui_.files.push_back(files);
        window_->intake().btnAddFileClick();
        window_->intake().waitForFinished();
        TrackStore &store = window_->store();
        QCOMPARE(store.TrackCount(), 12 + files.size());

        QSignalSpy finished(&window_->update().run(), &UpdateRun::finished);
        Named<QAction>(window_.get(), "Updatemobile1")->trigger();
        QVERIFY(finished.wait(120000));
        QVERIFY2(finished.first().at(0).value<WorkerOutcome>().done(), qPrintable(ui_.log.join('\n')));

        TrackStore read;
        QVERIFY(iTunesDB::ReadDatabase("Z:\\iTunes\\iTunes_Control\\iTunes\\iTunesDB", read, u'Z').ok());
        const TrackTable &tracks = read.TempStringHolder();
        QCOMPARE(tracks.rowCount(), 12 + files.size());
        for (int r = 12; r < tracks.rowCount(); ++r) {
            const QString fileName = tracks.value(TrackColumn::FileName, r);
            QVERIFY2(fileName.startsWith("Z:\\mobile\\audio\\"), qPrintable(fileName));
            QVERIFY2(QFileInfo(HostPath(fileName)).isFile(), qPrintable(fileName));
            QVERIFY2(tracks.value(TrackColumn::BitRate, r).toInt() <= 128, qPrintable(fileName));
        }
        // The computer's files themselves stay where they were.
        for (const QString &file : files)
            QVERIFY(QFileInfo(file).isFile());
    }
};

BRINDLE_TEST(DemoCardWindowTest)
#include "DemoCardWindowTest.moc"
