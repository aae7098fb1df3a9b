// "Update mobile..." in the window: the button, the menu entry and Abort, on a card folder.

#include "common/AudioFixture.h"
#include "common/FakeUi.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "shell/WindowLookup.h"

#include "i18n/MessageTexts.h"
#include "phonedb/DatabaseReader.h"
#include "platform/DriveTable.h"
#include "shell/IntakeController.h"
#include "shell/MainWindow.h"
#include "shell/PhoneController.h"
#include "shell/SidePanelBar.h"
#include "shell/TrackListController.h"
#include "shell/TrackListView.h"
#include "shell/UpdateController.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Holds the update's copy worker at its first file (the second look at the free space) until
// released, or until a test that failed first has long ended.
struct CopyHold
{
    std::mutex mutex;
    std::condition_variable changed;
    int checks = 0;
    bool release = false;

    static constexpr int kLongWaitMs = 180000;

    qint64 check()
    {
        std::unique_lock lock(mutex);
        if (++checks == 2) {
            changed.notify_all();
            changed.wait_for(lock, std::chrono::milliseconds(kLongWaitMs), [this] { return release; });
        }
        return qint64(1) << 40;
    }
    bool waitHeld()
    {
        return QTest::qWaitFor(
            [this] {
                const std::lock_guard lock(mutex);
                return checks >= 2;
            },
            kLongWaitMs);
    }
    void letGo()
    {
        {
            const std::lock_guard lock(mutex);
            release = true;
        }
        changed.notify_all();
    }
};

} // namespace

class UpdateWindowTest : public QObject
{
    Q_OBJECT

    QTemporaryDir programFolder_;
    QTemporaryDir card_;
    QTemporaryDir work_;
    QTemporaryDir pc_;
    FakeUi ui_;
    std::unique_ptr<MainWindow> window_;

    // A real MP3 in the PC folder (a file without MPEG audio is not added); its path.
    QString makeMp3(const QString &name)
    {
        const QString path = pc_.filePath(name);
        const QString wav = pc_.filePath(name + ".wav");
        if (!AudioFixture::WriteWav(wav, 1) || !AudioFixture::MakeMp3(wav, path, {"-b", "128"}))
            return {};
        return path;
    }

    // Drops `path` on the window, as a file manager does.
    void drop(const QString &path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_.get(), &enter);
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_.get(), &dropped);
    }

    void addTrack(const QString &name, const QByteArray &bytes)
    {
        const QString path = pc_.filePath(name);
        FileFixture::WriteAll(path, bytes);
        TrackStore &store = window_->store();
        store.AppendTrack(store.TrackListHolder(), {{TrackColumn::Artist, "Artist"},
                                                    {TrackColumn::Title, name},
                                                    {TrackColumn::Time, "0:01"},
                                                    {TrackColumn::Size, QString::number(bytes.size())},
                                                    {TrackColumn::BitRate, "128"},
                                                    {TrackColumn::FileName, path}});
        store.PlaylistRows(0) << QString::number(store.TrackCount() - 1);
    }

private slots:
    void init()
    {
        for (const char *folder : {"iTunes", "mobile"})
            QDir(card_.filePath(folder)).removeRecursively();
        DriveTable::Instance().setDrive(u'E', card_.path());
        DriveTable::Instance().setDrive(u'C', work_.path(), DriveType::Fixed);
        ui_ = FakeUi();
        window_ =
            std::make_unique<MainWindow>(ProgramPaths::ForFolders(programFolder_.path(), programFolder_.path()), &ui_);
        window_->phone().setVolumeSource([] { return QList<Volume>(); });
        window_->start();
        window_->phone().setPhoneDrive(u'E');
        window_->settings().rename = false;
        window_->show();
    }

    void cleanup()
    {
        window_.reset();
        DriveTable::Instance().clear();
    }

    // The Actions panel's button runs the update: the files land, the database is written, the
    // Log panel is open while it runs, and the track list and the gate are free at the end.
    void buttonUpdatesTheCard()
    {
        addTrack("a.mp3", "first");
        addTrack("b.mp3", "second");
        window_->RefreshViews();
        QSignalSpy finished(&window_->update().run(), &UpdateRun::finished);
        auto *abort = Named<QPushButton>(window_.get(), "btnCancel");
        QVERIFY(!abort->isEnabled());
        Named<QPushButton>(window_.get(), "btnUpdateMobile")->click();
        QVERIFY(window_->gate().held());
        QVERIFY(abort->isEnabled());
        QVERIFY(!Named<TrackListView>(window_.get(), "JvPlaylist")->isEnabled());
        QVERIFY(Named<SidePanelBar>(window_.get(), "sbSidePanels")->isPanelOpen("jvGroupLog"));
        QVERIFY(finished.wait(30000));
        QVERIFY(finished.first().at(0).value<WorkerOutcome>().done());
        QVERIFY(Named<TrackListView>(window_.get(), "JvPlaylist")->isEnabled());
        QVERIFY(!abort->isEnabled());
        QVERIFY(!window_->gate().held());
        QCOMPARE(FileFixture::ReadAll(card_.filePath("mobile/audio/b.mp3")), QByteArray("second"));
        TrackStore read;
        QVERIFY(iTunesDB::ReadDatabase("E:\\iTunes\\iTunes_Control\\iTunes\\iTunesDB", read, u'E').ok());
        QCOMPARE(read.TempStringHolder().column(TrackColumn::FileName),
                 QStringList({"E:\\mobile\\audio\\a.mp3", "E:\\mobile\\audio\\b.mp3"}));
    }

    // A file dropped on the window while the update copies is copied in the same run and is in
    // the database that run writes.
    void fileDroppedDuringTheUpdateLandsInTheSameRun()
    {
        addTrack("a.mp3", "first");
        window_->RefreshViews();
        // The copy worker waits at its first file until the drop is done (or the test fails).
        const auto hold = std::make_shared<CopyHold>();
        const auto releaseAtEnd = qScopeGuard([hold] { hold->letGo(); });
        window_->update().run().setDriveSpaceSource([hold](QChar) { return hold->check(); });
        QSignalSpy finished(&window_->update().run(), &UpdateRun::finished);
        Named<QPushButton>(window_.get(), "btnUpdateMobile")->click();
        QVERIFY(hold->waitHeld());

        const QString dropped = makeMp3("dropped.mp3");
        QVERIFY(!dropped.isEmpty());
        const QByteArray droppedBytes = FileFixture::ReadAll(dropped);
        drop(dropped);
        window_->intake().waitForFinished();
        QCOMPARE(window_->store().TrackCount(), 2);
        hold->letGo();

        QVERIFY(finished.wait(CopyHold::kLongWaitMs));
        QVERIFY2(finished.first().at(0).value<WorkerOutcome>().done(), qPrintable(ui_.log.join('\n')));
        QCOMPARE(FileFixture::ReadAll(card_.filePath("mobile/audio/dropped.mp3")), droppedBytes);
        QCOMPARE(window_->store().TrackListHolder().value(TrackColumn::FileName, 1),
                 QString("E:\\mobile\\audio\\dropped.mp3"));
        TrackStore read;
        QVERIFY(iTunesDB::ReadDatabase("E:\\iTunes\\iTunes_Control\\iTunes\\iTunesDB", read, u'E').ok());
        QCOMPARE(read.TempStringHolder().column(TrackColumn::FileName),
                 QStringList({"E:\\mobile\\audio\\a.mp3", "E:\\mobile\\audio\\dropped.mp3"}));
    }

    // An add beside an update: the add's end leaves Abort to the update, which still goes on,
    // and one press stops every run that goes on, each named in the log.
    void abortStaysWhileAnyRunGoesOn()
    {
        addTrack("a.mp3", "first");
        window_->RefreshViews();
        const QString one = makeMp3("one.mp3");
        const QString two = makeMp3("two.mp3");
        QVERIFY(!one.isEmpty() && !two.isEmpty());
        const auto hold = std::make_shared<CopyHold>();
        const auto releaseAtEnd = qScopeGuard([hold] { hold->letGo(); });
        window_->update().run().setDriveSpaceSource([hold](QChar) { return hold->check(); });
        QSignalSpy finished(&window_->update().run(), &UpdateRun::finished);
        auto *abort = Named<QPushButton>(window_.get(), "btnCancel");
        Named<QPushButton>(window_.get(), "btnUpdateMobile")->click();
        QVERIFY(hold->waitHeld());
        QVERIFY(abort->isEnabled());

        drop(one);
        window_->intake().waitForFinished();
        QVERIFY(!window_->intake().running());
        QCOMPARE(window_->store().TrackCount(), 2);
        QVERIFY(abort->isEnabled());

        // A second add still goes on when Abort is pressed.
        drop(two);
        QVERIFY(window_->intake().running());
        abort->click();
        QVERIFY2(ui_.log.contains(MsgWith(u"abort_stops", "Update mobile")), qPrintable(ui_.log.join('\n')));
        QVERIFY2(ui_.log.contains(MsgWith(u"abort_stops", "Add file(s)...")), qPrintable(ui_.log.join('\n')));
        hold->letGo();
        QVERIFY(finished.wait(CopyHold::kLongWaitMs));
        QVERIFY(finished.first().at(0).value<WorkerOutcome>().aborted());
        window_->intake().waitForFinished();
        QVERIFY(!window_->gate().held());
        QVERIFY(!abort->isEnabled());
        QVERIFY(!QFile::exists(card_.filePath("iTunes/iTunes_Control/iTunes/iTunesDB")));
    }

    // A close for a stop signal asks nothing, though the phone's database is out of date, and
    // does not wait for the update: the run is aborted as Abort does and the window is closed.
    void closeForSignalAbortsWithoutAQuestion()
    {
        addTrack("a.mp3", "first");
        window_->RefreshViews();
        window_->store().SetPhoneDatabaseOutdated(true);
        const auto hold = std::make_shared<CopyHold>();
        const auto releaseAtEnd = qScopeGuard([hold] { hold->letGo(); });
        window_->update().run().setDriveSpaceSource([hold](QChar) { return hold->check(); });
        QSignalSpy finished(&window_->update().run(), &UpdateRun::finished);
        Named<QPushButton>(window_.get(), "btnUpdateMobile")->click();
        QVERIFY(hold->waitHeld());

        window_->closeForSignal();
        QVERIFY(!window_->isVisible());
        QVERIFY(ui_.questions.isEmpty());
        QVERIFY(window_->update().run().abortRequested());
        QVERIFY(ui_.log.contains(MsgWith(u"abort_stops", "Update mobile")));
        hold->letGo();
        QVERIFY(finished.wait(CopyHold::kLongWaitMs));
        QVERIFY(finished.first().at(0).value<WorkerOutcome>().aborted());
        QVERIFY(!QFile::exists(card_.filePath("iTunes/iTunes_Control/iTunes/iTunesDB")));
        QVERIFY(!QFile::exists(card_.filePath("mobile/audio/a.mp3")));
    }

    // The menu entry and the button panel's button are the same command; a second start while
    // the run goes on is refused, and Abort ends the run without a database.
    void menuEntryAndAbort()
    {
        addTrack("a.mp3", QByteArray(4 << 20, 'x'));
        QSignalSpy finished(&window_->update().run(), &UpdateRun::finished);
        Named<QAction>(window_.get(), "Updatemobile1")->trigger();
        QVERIFY(window_->gate().held());
        Named<QAction>(window_.get(), "sbUpdateMobile")->trigger();
        QVERIFY(ui_.log.contains("Please wait until \"Update mobile\" has finished."));
        Named<QPushButton>(window_.get(), "btnCancel")->click();
        QVERIFY(Named<TrackListView>(window_.get(), "JvPlaylist")->isEnabled());
        QVERIFY(finished.wait(30000));
        QVERIFY(finished.first().at(0).value<WorkerOutcome>().aborted());
        QVERIFY(!QFile::exists(card_.filePath("iTunes/iTunes_Control/iTunes/iTunesDB")));
        QVERIFY(!window_->gate().held());
    }

    // "Remove" with Yes deletes the phone's file at once while the phone's database still lists
    // it: the log says so, and closing the window asks once whether to update the phone first.
    // Yes updates it and closes when the update ends, No closes, Cancel stays; a scan before the
    // close leaves nothing to ask.
    void closingAfterRemovingFromThePhone_data()
    {
        QTest::addColumn<QString>("before"); // what happens between the removal and the close
        QTest::addColumn<int>("answer");     // the Ui::Answer to the close question
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("listedAfterwards"); // the database still lists the removed file
        QTest::newRow("Yes: update, then close") << "" << int(Ui::Answer::Yes) << true << true << false;
        QTest::newRow("No: close at once") << "" << int(Ui::Answer::No) << true << true << true;
        QTest::newRow("Cancel: stay") << "" << int(Ui::Answer::Cancel) << true << false << true;
        QTest::newRow("a scan first") << "scan" << int(Ui::Answer::Cancel) << false << true << true;
    }

    void closingAfterRemovingFromThePhone()
    {
        QFETCH(QString, before);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closes);
        QFETCH(bool, listedAfterwards);
        const QString database = "E:\\iTunes\\iTunes_Control\\iTunes\\iTunesDB";
        auto listed = [&] {
            TrackStore read;
            iTunesDB::ReadDatabase(database, read, u'E');
            return read.TempStringHolder().column(TrackColumn::FileName);
        };
        addTrack("a.mp3", "first");
        addTrack("b.mp3", "second");
        window_->RefreshViews();
        QSignalSpy finished(&window_->update().run(), &UpdateRun::finished);
        window_->update().updatePhone();
        QVERIFY(finished.wait(30000));
        QCOMPARE(listed(), QStringList({"E:\\mobile\\audio\\a.mp3", "E:\\mobile\\audio\\b.mp3"}));

        // Nothing removed from the phone: the window closes without a question.
        window_->close();
        QVERIFY(!window_->isVisible());
        QVERIFY(ui_.questions.isEmpty());
        window_->show();

        auto *list = Named<TrackListView>(window_.get(), "JvPlaylist");
        list->focusLine(0);
        ui_.answers.push_back(Ui::Answer::Yes);
        window_->trackList().removeSelectedRows();
        QVERIFY(!QFile::exists(card_.filePath("mobile/audio/a.mp3")));
        QVERIFY2(ui_.log.contains("1 file was deleted from the phone. The phone's database still lists its track "
                                  "until the next \"Update mobile...\"."),
                 qPrintable(ui_.log.join('\n')));
        ui_.questions.clear();

        if (before == "scan")
            window_->phone().scanPhone();
        QTRY_VERIFY(!window_->phone().phoneScan().running());
        ui_.answers.push_back(Ui::Answer(answer));
        window_->close();
        QCOMPARE(ui_.questions.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(ui_.questions.first(), Msg(u"close_update_phone"));
        if (Ui::Answer(answer) == Ui::Answer::Yes && asked) {
            QVERIFY(window_->isVisible()); // until the update has ended
            QVERIFY(finished.wait(30000));
        }
        QTRY_COMPARE(!window_->isVisible(), closes);
        QCOMPARE(listed().contains("E:\\mobile\\audio\\a.mp3"), listedAfterwards);
        if (!closes) {
            // Asked again at the next close, and only once.
            ui_.answers.push_back(Ui::Answer::No);
            window_->close();
            QCOMPARE(ui_.questions.size(), 2);
            QVERIFY(!window_->isVisible());
        }
    }
};

BRINDLE_TEST(UpdateWindowTest)
#include "UpdateWindowTest.moc"
