// The "Queue" menu in the window, through the real update run on a card folder: a queue made
// from a playlist of computer files, processed, processed again, and processed once the phone
// has played two of them.

#include "common/AudioFixture.h"
#include "common/FakeUi.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "phonedb/PhoneDbFixture.h"
#include "shell/WindowLookup.h"

#include "converter/QueueFile.h"
#include "i18n/MessageTexts.h"
#include "intake/Mp3Track.h"
#include "phonedb/DatabaseReader.h"
#include "phonedb/ThreadBuildDB.h"
#include "platform/DriveTable.h"
#include "shell/MainWindow.h"
#include "shell/PhoneController.h"
#include "shell/QueueController.h"
#include "shell/UpdateController.h"
#include "trackstore/Playlists.h"
#include "transfer/PhoneDatabaseLoad.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class QueueWindowTest : public QObject
{
    Q_OBJECT

    QTemporaryDir tone_;
    std::unique_ptr<QTemporaryDir> programFolder_;
    std::unique_ptr<QTemporaryDir> card_;
    std::unique_ptr<QTemporaryDir> work_;
    std::unique_ptr<QTemporaryDir> pc_;
    FakeUi ui_;
    std::unique_ptr<MainWindow> window_;

    QString onCard(const QString &name) const { return card_->filePath("mobile/audio/" + name); }

    // one.mp3 on the card, listed by the tracklist and played three times.
    void addPlayedCardTrack()
    {
        FileFixture::WriteAll(onCard("one.mp3"), "played");
        TrackStore &store = window_->store();
        store.AppendTrack(store.TrackListHolder(), {{TrackColumn::FileName, "E:\\mobile\\audio\\one.mp3"},
                                                    {TrackColumn::Time, "0:01"},
                                                    {TrackColumn::Size, "6"},
                                                    {TrackColumn::BitRate, "128"},
                                                    {TrackColumn::PlayCounts, "3"}});
        RebuildAllMusic(store);
    }

    QStringList databaseFiles() const
    {
        TrackStore read;
        if (!iTunesDB::ReadDatabase(DatabasePath(u'E'), read, u'E').ok())
            return {"(no database)"};
        return read.TempStringHolder().column(TrackColumn::FileName);
    }

    // Runs a Queue menu entry found by its name in the visible menu.
    void trigger(const char *objectName)
    {
        QMenu *queue = Named<QMenu>(window_.get(), "Queue1");
        QVERIFY(queue && queue->menuAction()->isVisible());
        QAction *entry = Named<QAction>(window_.get(), objectName);
        QVERIFY(entry && queue->actions().contains(entry));
        entry->trigger();
    }

    // Processes the queue and waits for the update run it starts.
    void process(const QString &queue)
    {
        QSignalSpy finished(&window_->update().run(), &UpdateRun::finished);
        ui_.files.push_back({queue});
        ui_.listAnswers.push_back(true);
        trigger("Openqueue1");
        // The processing handed its hold of the gate on to the update run.
        QCOMPARE(window_->gate().holder(), "Update mobile");
        QVERIFY(finished.wait(60000));
        QVERIFY(finished.first().at(0).value<WorkerOutcome>().done());
        QVERIFY(!window_->gate().held());
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY(AudioFixture::WriteWav(tone_.filePath("tone.wav"), 1.0));
        QVERIFY2(AudioFixture::MakeMp3(tone_.filePath("tone.wav"), tone_.filePath("tone.mp3"), {"-b", "128"}, &error),
                 qPrintable(error));
    }

    void init()
    {
        programFolder_ = std::make_unique<QTemporaryDir>();
        card_ = std::make_unique<QTemporaryDir>();
        work_ = std::make_unique<QTemporaryDir>();
        pc_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/Мой компьютер XXXXXX");
        DriveTable::Instance().setDrive(u'E', card_->path());
        DriveTable::Instance().setDrive(u'C', work_->path(), DriveType::Fixed);
        for (const char *name : {"one.mp3", "two.mp3", "three.mp3"})
            QVERIFY(QFile::copy(tone_.filePath("tone.mp3"), pc_->filePath(name)));
        ui_ = FakeUi();
        window_ = std::make_unique<MainWindow>(ProgramPaths::ForFolders(programFolder_->path(), programFolder_->path()),
                                               &ui_);
        window_->phone().setVolumeSource([] { return QList<Volume>(); });
        window_->start();
        window_->phone().setPhoneDrive(u'E');
        window_->show();
    }

    void cleanup()
    {
        window_.reset();
        DriveTable::Instance().clear();
    }

    void aQueueGoesOnTheCardAndItsPlayedFilesLeave()
    {
        // A playlist of computer files, made into a queue.
        TrackStore &store = window_->store();
        store.PlaylistNames() << "Mix";
        for (const char *name : {"one.mp3", "two.mp3", "three.mp3"}) {
            AddMp3Track(store, store.TrackListHolder(), pc_->filePath(name));
            store.PlaylistRows(1) << QString::number(store.TrackCount() - 1);
        }
        RebuildAllMusic(store);
        store.SetSelectedPlaylist(1);
        ui_.answers = {Ui::Answer::No, Ui::Answer::Yes};
        ui_.saveFiles.push_back(pc_->filePath("weekly"));
        trigger("Createqueuefromcurrentplaylist1");
        const QString queue = pc_->filePath("weekly.brq");
        QVERIFY(QFile::exists(queue));
        QCOMPARE(ui_.warnings.last(), Msg(u"queue_created"));
        QCOMPARE(ui_.warningKinds.last(), Ui::Kind::Confirmation);

        // Processed onto an empty card: the files land under their own names although Rename
        // is on, and Rename stays on.
        window_->phone().resetProgram();
        QVERIFY(window_->settings().rename);
        process(queue);
        const QStringList onPhone = {"E:\\mobile\\audio\\one.mp3", "E:\\mobile\\audio\\two.mp3",
                                     "E:\\mobile\\audio\\three.mp3"};
        QCOMPARE(databaseFiles(), onPhone);
        QCOMPARE(store.TrackListHolder().column(TrackColumn::FileName), onPhone);
        QCOMPARE(store.PlaylistNames(), QStringList({"All music", "Mix"}));
        QVERIFY(window_->settings().rename);

        // Again, nothing played: nothing is added.
        process(queue);
        QCOMPARE(store.TrackListHolder().column(TrackColumn::FileName), onPhone);
        QCOMPARE(databaseFiles(), onPhone);

        // The phone played one and three; a scan reads its play counts.
        FileFixture::WriteAll(HostPath(PlayCountsPath(DatabasePath(u'E'))),
                              PhoneDbFixture::PlayCountsFile(16, 3, {2, 0, 1}));
        window_->phone().scanPhone();
        QTRY_VERIFY(!window_->phone().phoneScan().running());
        QCOMPARE(store.TrackListHolder().column(TrackColumn::PlayCounts), QStringList({"2", "0", "1"}));

        // Processed once more: the played rows leave, and their files once the database that no
        // longer lists them is written.
        QSignalSpy finished(&window_->update().run(), &UpdateRun::finished);
        ui_.files.push_back({queue});
        ui_.listAnswers.push_back(true);
        trigger("Openqueue1");
        QCOMPARE(store.TrackListHolder().column(TrackColumn::FileName), QStringList{"E:\\mobile\\audio\\two.mp3"});
        QVERIFY(QFile::exists(onCard("one.mp3")));
        QVERIFY(finished.wait(60000));
        QCOMPARE(databaseFiles(), QStringList{"E:\\mobile\\audio\\two.mp3"});
        QVERIFY(!QFile::exists(onCard("one.mp3")));
        QVERIFY(!QFile::exists(onCard("three.mp3")));
        QVERIFY(QFile::exists(onCard("two.mp3")));
        // The computer's files are never touched.
        for (const char *name : {"one.mp3", "two.mp3", "three.mp3"})
            QVERIFY(QFile::exists(pc_->filePath(name)));
    }

    // "No" to the update run's space question: no update, and the played file stays on the card
    // (the old database still lists it).
    void noUpdateNoDeletion()
    {
        addPlayedCardTrack();
        const QString queue = pc_->filePath("q.brq");
        FileFixture::WriteAll(queue, "[FILES]\n" + pc_->filePath("one.mp3").toUtf8() + "=0\n" +
                                         pc_->filePath("two.mp3").toUtf8() + "=1\n[PLACED]\n" +
                                         pc_->filePath("one.mp3").toUtf8() + "=\\mobile\\audio\\one.mp3\n");
        window_->queue().setDriveSpaceSource([](QChar) { return qint64(1) << 40; });
        window_->update().run().setDriveSpaceSource([](QChar) { return qint64(10); });
        ui_.files.push_back({queue});
        ui_.listAnswers.push_back(true);
        trigger("Openqueue1");

        QCOMPARE(ui_.questions.size(), 1); // the space question, answered No
        QVERIFY(!window_->gate().held());
        QVERIFY(QFile::exists(onCard("one.mp3")));
        QCOMPARE(window_->store().TrackListHolder().column(TrackColumn::FileName),
                 QStringList{pc_->filePath("two.mp3")});
        // two.mp3 did not reach the card: queued again for the next processing.
        QueueFile saved(queue);
        QVERIFY(saved.load());
        QVERIFY(saved.isQueued(pc_->filePath("two.mp3")));
        QVERIFY(!saved.hasPlacement(pc_->filePath("two.mp3")));
    }

    // The card holds an unrelated 01.mp3; the queued 01.mp3 lands as "01 (2).mp3", and the
    // queue file records that. Only the queued copy leaves once played, whatever the other plays.
    void aPlayedFileIsTheOneTheQueuePut()
    {
        QVERIFY(QFile::copy(tone_.filePath("tone.mp3"), pc_->filePath("01.mp3")));
        FileFixture::WriteAll(onCard("01.mp3"), "another song");
        TrackStore &store = window_->store();
        store.AppendTrack(store.TrackListHolder(), {{TrackColumn::FileName, "E:\\mobile\\audio\\01.mp3"},
                                                    {TrackColumn::Time, "0:01"},
                                                    {TrackColumn::Size, "12"},
                                                    {TrackColumn::BitRate, "128"}});
        RebuildAllMusic(store);
        const QString queue = pc_->filePath("q.brq");
        const QString key = pc_->filePath("01.mp3");
        FileFixture::WriteAll(queue, "[FILES]\n" + key.toUtf8() + "=1\n");

        process(queue);
        const QStringList both = {"E:\\mobile\\audio\\01.mp3", "E:\\mobile\\audio\\01 (2).mp3"};
        QCOMPARE(databaseFiles(), both);
        QueueFile saved(queue);
        QVERIFY(saved.load());
        QVERIFY(!saved.isQueued(key));
        QCOMPARE(saved.placement(key), "\\mobile\\audio\\01 (2).mp3");

        // The phone played the unrelated 01.mp3: nothing leaves.
        FileFixture::WriteAll(HostPath(PlayCountsPath(DatabasePath(u'E'))),
                              PhoneDbFixture::PlayCountsFile(16, 2, {3, 0}));
        window_->phone().scanPhone();
        QTRY_VERIFY(!window_->phone().phoneScan().running());
        process(queue);
        QCOMPARE(databaseFiles(), both);
        QCOMPARE(store.TrackListHolder().column(TrackColumn::FileName), both);
        QVERIFY(QFile::exists(onCard("01.mp3")) && QFile::exists(onCard("01 (2).mp3")));

        // Both played: the queued copy leaves, the other stays; its record is emptied, so a
        // later file of that name is not taken for it.
        FileFixture::WriteAll(HostPath(PlayCountsPath(DatabasePath(u'E'))),
                              PhoneDbFixture::PlayCountsFile(16, 2, {3, 2}));
        window_->phone().scanPhone();
        QTRY_VERIFY(!window_->phone().phoneScan().running());
        process(queue);
        QCOMPARE(databaseFiles(), QStringList{"E:\\mobile\\audio\\01.mp3"});
        QVERIFY(QFile::exists(onCard("01.mp3")));
        QVERIFY(!QFile::exists(onCard("01 (2).mp3")));
        QVERIFY(saved.load());
        QVERIFY(!saved.isQueued(key));
        QVERIFY(saved.hasPlacement(key));
        QCOMPARE(saved.placement(key), QString());
        QVERIFY(QFile::exists(pc_->filePath("01.mp3")));
    }

    // A queue file from before placements were recorded removes nothing, and the log names
    // each of its added files once.
    void anOldQueueFileRemovesNothing()
    {
        addPlayedCardTrack();
        const QString queue = pc_->filePath("old.brq");
        const QString key = pc_->filePath("one.mp3");
        FileFixture::WriteAll(queue, "[SETTINGS]\nDeleteAll=0\n[FILES]\n" + key.toUtf8() + "=0\n");

        process(queue);
        QVERIFY(QFile::exists(onCard("one.mp3")));
        QCOMPARE(databaseFiles(), QStringList{"E:\\mobile\\audio\\one.mp3"});
        QCOMPARE(ui_.log.count(MsgWith(u"queue_not_placed", key)), 1);
        process(queue);
        QVERIFY(QFile::exists(onCard("one.mp3")));
        QCOMPARE(ui_.log.count(MsgWith(u"queue_not_placed", key)), 1);
    }

    // The second file does not fit when the copy comes to it: it goes back to 1, and only the
    // first has a record.
    void aFileThatDidNotFitIsQueuedAgain()
    {
        window_->settings().checkFreeSpace = true;
        int looks = 0;
        // The run's space check, then one look per file to copy.
        window_->update().run().setDriveSpaceSource(
            [&looks](QChar) { return ++looks == 3 ? qint64(100) : qint64(1) << 40; });
        const QString queue = pc_->filePath("q.brq");
        FileFixture::WriteAll(queue, "[FILES]\n" + pc_->filePath("one.mp3").toUtf8() + "=1\n" +
                                         pc_->filePath("two.mp3").toUtf8() + "=1\n");

        process(queue);
        QCOMPARE(databaseFiles(), QStringList{"E:\\mobile\\audio\\one.mp3"});
        QueueFile saved(queue);
        QVERIFY(saved.load());
        QVERIFY(!saved.isQueued(pc_->filePath("one.mp3")));
        QCOMPARE(saved.placement(pc_->filePath("one.mp3")), "\\mobile\\audio\\one.mp3");
        QVERIFY(saved.isQueued(pc_->filePath("two.mp3")));
        QVERIFY(!saved.hasPlacement(pc_->filePath("two.mp3")));
    }
};

BRINDLE_TEST(QueueWindowTest)
#include "QueueWindowTest.moc"
