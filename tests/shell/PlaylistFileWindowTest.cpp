// Playlist files in the window: dropped or picked in "Add file(s)..." (whose dialog offers
// them), they add their files into All Music and a playlist of their own; "Save playlist as..."
// in the Playlist submenu and the playlist list's pop-up writes the selected playlist.

#include "common/AudioFixture.h"
#include "common/FakeUi.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "shell/WindowLookup.h"

#include "i18n/MessageTexts.h"
#include "intake/PlaylistFile.h"
#include "platform/DriveTable.h"
#include "shell/IntakeController.h"
#include "shell/MainWindow.h"
#include "shell/PhoneController.h"

#include <QAction>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

// Program and computer folders are created once for the class; each test builds a new window over
// them, with a user playlist "Chosen" at index 1 selected.
class PlaylistFileWindowTest : public QObject
{
    Q_OBJECT

    QTemporaryDir programFolder_;
    QTemporaryDir pc_;
    FakeUi ui_;
    std::unique_ptr<MainWindow> window_;

    // File names without folders, in tracklist row order.
    QStringList trackFiles() const
    {
        QStringList names;
        for (const QString &path : window_->store().TrackListHolder().column(TrackColumn::FileName))
            names << QFileInfo(path).fileName();
        return names;
    }

private slots:
    // Built once: a tone, four mp3 files made from it, and Mix.m3u8 listing c.mp3, a web address
    // and b.mp3 by relative name.
    void initTestCase()
    {
        QVERIFY(AudioFixture::WriteWav(pc_.filePath("tone.wav"), 1.0));
        for (const char *name : {"a.mp3", "b.mp3", "c.mp3", "e.mp3"})
            QVERIFY(AudioFixture::MakeMp3(pc_.filePath("tone.wav"), pc_.filePath(name), {"-b", "128"}));
        FileFixture::WriteAll(pc_.filePath("Mix.m3u8"), "#EXTM3U\nc.mp3\nhttp://radio.example/live\nb.mp3\n");
    }

    void init()
    {
        ui_ = FakeUi();
        // The program folder serves for both paths the window needs.
        window_ =
            std::make_unique<MainWindow>(ProgramPaths::ForFolders(programFolder_.path(), programFolder_.path()), &ui_);
        window_->phone().setVolumeSource([] { return QList<Volume>(); });
        window_->start();
        window_->show();
        // A playlist of the user's, selected: the list's files do not go there.
        window_->store().PlaylistNames() << "Chosen";
        // Index 0 is All music, so index 1 is the Chosen playlist added just above.
        window_->store().SetSelectedPlaylist(1);
    }

    void cleanup()
    {
        window_.reset();
        DriveTable::Instance().clear();
    }

    // The music files of a drop first, into the selected playlist as always; then the list's.
    void droppedPlaylistFileIsAdded()
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(pc_.filePath("a.mp3")), QUrl::fromLocalFile(pc_.filePath("Mix.m3u8")),
                      QUrl::fromLocalFile(pc_.filePath("e.mp3"))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_.get(), &enter);
        // The window must accept the drag enter, or a real drop would never be delivered.
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_.get(), &dropped);
        window_->intake().waitForFinished();
        QVERIFY(!window_->intake().running());

        const TrackStore &store = window_->store();
        // The drop's music files come first in drop order, then the list's files in list order;
        // the web address adds no track.
        QCOMPARE(trackFiles(), QStringList({"a.mp3", "e.mp3", "c.mp3", "b.mp3"}));
        // The list gets a playlist of its own, named after its file without the extension.
        QCOMPARE(store.PlaylistNames().mid(1), QStringList({"Chosen", "Mix"}));
        // Chosen receives only the dropped music files, rows 0 and 1; Mix gets rows 2 and 3.
        QCOMPARE(store.PlaylistRows(1), QStringList({"0", "1"}));
        QCOMPARE(store.PlaylistRows(2), QStringList({"2", "3"}));
        QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1", "2", "3"}));
        // One warning, naming the web address entry that is not a file.
        QCOMPARE(ui_.warnings.size(), 1);
        QVERIFY(ui_.warnings.first().contains("http://radio.example/live"));
    }

    void addFilesOffersAndTakesPlaylistFiles()
    {
        // The fake dialog's next answer: the playlist file is picked.
        ui_.files.push_back({pc_.filePath("Mix.m3u8")});
        Named<QAction>(window_.get(), "Addfiles2")->trigger();
        window_->intake().waitForFinished();
        QCOMPARE(ui_.pickFilters.size(), 1);
        // The filter the dialog was given includes the playlist filter, printed on failure.
        QVERIFY2(ui_.pickFilters.first().contains(PlaylistFile::FileFilter()), qPrintable(ui_.pickFilters.first()));
        QVERIFY(PlaylistFile::FileFilter().endsWith("(*.m3u *.m3u8 *.pls)"));
        QCOMPARE(trackFiles(), QStringList({"c.mp3", "b.mp3"}));
        // Mix is added at index 2 after Chosen and holds both rows; Chosen stays empty.
        QCOMPARE(window_->store().PlaylistRows(2), QStringList({"0", "1"}));
        QCOMPARE(window_->store().PlaylistRows(1), QStringList());
    }

    void savePlaylistAsIsInBothMenusAndWritesTheSelectedPlaylist()
    {
        QAction *save = Named<QAction>(window_.get(), "SavePlaylistAs1");
        QVERIFY(save);
        QCOMPARE(save->text(), Msg(u"save_playlist_as"));
        QVERIFY(Named<QMenu>(window_.get(), "Playlist1")->actions().contains(save));
        // The same action object is in both the Playlist submenu and the playlist list's pop-up
        // menu.
        QVERIFY(Named<QMenu>(window_.get(), "pmPlaylists")->actions().contains(save));

        ui_.files.push_back({pc_.filePath("Mix.m3u8")});
        Named<QAction>(window_.get(), "Addfiles2")->trigger();
        window_->intake().waitForFinished();
        // Selects Mix, so Save writes it rather than the empty Chosen.
        window_->store().SetSelectedPlaylist(2);
        const QString saved = QDir(pc_.path()).filePath("saved.m3u8");
        // The fake save dialog's answer.
        ui_.saveFiles.push_back(saved);
        save->trigger();
        const PlaylistFile::Contents read = PlaylistFile::Read(saved);
        // Read back, the file keeps the playlist's name and lists its entries as full paths in
        // playlist order.
        QCOMPARE(read.name, QString("Mix"));
        QCOMPARE(read.entries.size(), 2);
        QCOMPARE(read.entries.at(0).path, pc_.filePath("c.mp3"));
        QCOMPARE(read.entries.at(1).path, pc_.filePath("b.mp3"));
    }
};

BRINDLE_TEST(PlaylistFileWindowTest)
#include "PlaylistFileWindowTest.moc"
