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
#include "shell/PlaylistController.h"
#include "shell/PlaylistListWidget.h"
#include "shell/SidePanelBar.h"
#include "shell/TrackListView.h"
#include "shell/UpdateController.h"

#include <QAction>
#include <QDir>
#include <QFile>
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

    // "Add directory..." of a folder holding copies of two of the card's files and one new file,
    // with the playlist "Evening" selected: the copies are not added again; their phone rows are
    // in the playlist once each (one was there already), and the log names them.
    void addingTheCardsOwnFilesAgainAddsOnlyTheNewOne()
    {
        useDemoCard();
        TrackStore &store = window_->store();
        const QString audio = "Z:\\mobile\\audio\\";
        const int tram = store.TrackListHolder().findRow(u"FileName", audio + "The Lamplighters - Morning Tram.mp3");
        const int rain = store.TrackListHolder().findRow(u"FileName", audio + "The Lamplighters - Rain on Tin.mp3");
        QVERIFY(tram >= 0 && rain >= 0);
        const int evening = int(store.PlaylistNames().indexOf("Evening"));
        QVERIFY(evening > 0);
        const QStringList before = store.PlaylistRows(evening);
        QVERIFY(!before.contains(QString::number(tram)) && before.contains(QString::number(rain)));

        QTemporaryDir music;
        QVERIFY(QFile::copy(HostPath(audio + "The Lamplighters - Morning Tram.mp3"), music.filePath("a.mp3")));
        QVERIFY(QFile::copy(HostPath(audio + "The Lamplighters - Rain on Tin.mp3"), music.filePath("b.mp3")));
        QVERIFY(
            QFile::copy(data_->filePath("Demo/Music to add/Small Radio - Pocket Song.mp3"), music.filePath("c.mp3")));
        Named<PlaylistListWidget>(window_.get(), "ListBoxPlayLists")->setCurrentRow(evening);
        window_->playlists().showChosenPlaylist();
        ui_.folders.push_back(music.path());
        window_->intake().addFolder();
        window_->intake().waitForFinished();

        QCOMPARE(store.TrackCount(), 13);
        const QStringList after = store.PlaylistRows(evening);
        QCOMPARE(after.size(), before.size() + 2);
        QCOMPARE(after.count(QString::number(tram)), 1);
        QCOMPARE(after.count(QString::number(rain)), 1);
        QCOMPARE(after.count("12"), 1);
        const QString log = ui_.log.join('\n');
        QVERIFY2(log.contains(music.filePath("a.mp3") + " is already on the phone as " + audio +
                              "The Lamplighters - Morning Tram.mp3"),
                 qPrintable(log));
        QVERIFY(log.contains(music.filePath("b.mp3") + " is already on the phone as "));
        QVERIFY(!log.contains(music.filePath("c.mp3") + " is already"));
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
        window_->intake().addFiles();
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
