// Saving a playlist as .m3u8: the file reads back to the playlist's tracks, in its order, with
// phone files named through the drive table and tracks of unmapped drives left out and named.

#include "common/FakeUi.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"

#include "i18n/MessageTexts.h"
#include "intake/PlaylistExport.h"
#include "intake/PlaylistFile.h"
#include "platform/DriveTable.h"
#include "trackstore/TrackStore.h"

#include <QDir>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

void AddRow(TrackStore &store, const QString &artist, const QString &title, const QString &time, const QString &file)
{
    store.AppendTrack(store.TrackListHolder(), {{TrackColumn::Artist, artist},
                                                {TrackColumn::Title, title},
                                                {TrackColumn::Time, time},
                                                {TrackColumn::FileName, file}});
}

} // namespace

class PlaylistExportTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QString root_;
    TrackStore store_;

private slots:
    void initTestCase()
    {
        root_ = QDir::cleanPath(dir_.path());
        for (const char *file : {"music/a.mp3", "music/sub/Звезда.mp3", "music/c.mp3", "card/mobile/audio/d.mp3"})
            FileFixture::WriteAll(root_ + u'/' + QString::fromUtf8(file), "x");
        DriveTable::Instance().setDrive('E', root_ + "/card");
        DriveTable::Instance().removeDrive('Q');
        QVERIFY(QDir().mkpath(root_ + "/lists"));

        AddRow(store_, "Band", "Song", "3:5", root_ + "/music/a.mp3");
        AddRow(store_, "Кино", "Звезда", "4:1", root_ + "/music/sub/Звезда.mp3");
        AddRow(store_, "Phone", "Track", "0:30", "E:\\mobile\\audio\\d.mp3");
        AddRow(store_, "Lost", "One", "1:0", "Q:\\gone.mp3");
        AddRow(store_, "", "Only title", "", root_ + "/music/c.mp3");
        store_.PlaylistNames() = QStringList{"All music", "Road"};
        store_.PlaylistRows(0) = QStringList{"0", "1", "2", "3", "4"};
        store_.PlaylistRows(1) = QStringList{"2", "0", "3", "1", "4", "17"};
    }

    void cleanupTestCase() { DriveTable::Instance().removeDrive('E'); }

    void exportReadsBackToTheSameTracks()
    {
        const QString path = root_ + "/lists/road.m3u8";
        const PlaylistExport::Result result = PlaylistExport::Save(store_, 1, path);
        QVERIFY2(result.saved, qPrintable(result.error));
        QCOMPARE(result.written, 4);
        QCOMPARE(result.leftOut, QStringList{"Q:\\gone.mp3"});

        const PlaylistFile::Contents read = PlaylistFile::Read(path);
        QCOMPARE(read.error, QString());
        QCOMPARE(read.name, QString("Road"));
        QVERIFY(read.missing.isEmpty());
        QStringList paths;
        QList<qint64> seconds;
        QStringList titles;
        for (const PlaylistFile::Entry &entry : read.entries) {
            paths << entry.path;
            seconds << entry.seconds;
            titles << entry.title;
        }
        QCOMPARE(paths, QStringList({root_ + "/card/mobile/audio/d.mp3", root_ + "/music/a.mp3",
                                     root_ + "/music/sub/Звезда.mp3", root_ + "/music/c.mp3"}));
        QCOMPARE(seconds, QList<qint64>({30, 185, 241, -1}));
        QCOMPARE(titles, QStringList({"Phone - Track", "Band - Song", "Кино - Звезда", "Only title"}));

        // UTF-8 without a byte order mark, the paths relative to the list's folder.
        const QByteArray bytes = FileFixture::ReadAll(path);
        QVERIFY(bytes.startsWith("#EXTM3U\n#PLAYLIST:Road\n#EXTINF:30,Phone - Track\n../card/mobile/audio/d.mp3\n"));
        QVERIFY(bytes.contains(QString("#EXTINF:241,Кино - Звезда\n../music/sub/Звезда.mp3\n").toUtf8()));
    }

    void pathsOnAnotherVolumeAreAbsolute()
    {
        const QString other = QStringLiteral("/dev/shm");
        if (!QFileInfo(other).isDir() || !QFileInfo(other).isWritable() ||
            QStorageInfo(other).rootPath() == QStorageInfo(root_).rootPath())
            QSKIP("no second volume to write to");
        QTemporaryDir elsewhere(other + "/brindle-test-XXXXXX");
        const QString file = QDir::cleanPath(elsewhere.path()) + "/far.mp3";
        FileFixture::WriteAll(file, "x");
        TrackStore store;
        AddRow(store, "Far", "Away", "0:1", file);
        store.PlaylistNames() = QStringList{"All music"};
        store.PlaylistRows(0) = QStringList{"0"};
        const QString path = root_ + "/lists/far.m3u8";
        QVERIFY(PlaylistExport::Save(store, 0, path).saved);
        QVERIFY(FileFixture::ReadAll(path).contains("\n" + file.toUtf8() + "\n"));
        QCOMPARE(PlaylistFile::Read(path).entries.value(0).path, file);
    }

    void saveAsAddsTheExtensionAndNamesLeftOutTracks()
    {
        FakeUi ui;
        store_.SetSelectedPlaylist(1);
        ui.saveFiles.push_back(root_ + "/lists/night");
        QVERIFY(PlaylistExport::SavePlaylistAs(store_, ui));
        QVERIFY(QFileInfo::exists(root_ + "/lists/night.m3u8"));
        QCOMPARE(ui.warnings.size(), 1);
        QVERIFY(ui.warnings.first().contains("Q:\\gone.mp3"));
        QCOMPARE(ui.log.size(), 1);

        // A folder that is not there: nothing is written, and the warning says so.
        FakeUi failing;
        failing.saveFiles.push_back(root_ + "/no such folder/x.m3u8");
        QVERIFY(!PlaylistExport::SavePlaylistAs(store_, failing));
        QCOMPARE(failing.warnings.size(), 1);
        QVERIFY(failing.warnings.first().startsWith(MsgWith(u"playlist_not_saved", {"Road", ""})));
        QVERIFY(!QFileInfo::exists(root_ + "/no such folder"));

        FakeUi cancelled;
        QVERIFY(!PlaylistExport::SavePlaylistAs(store_, cancelled));
        QVERIFY(cancelled.warnings.isEmpty());
    }
};

BRINDLE_TEST(PlaylistExportTest)
#include "PlaylistExportTest.moc"
