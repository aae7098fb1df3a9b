#include "common/AudioFixture.h"
#include "common/FakeUi.h"
#include "common/TestRegistry.h"

#include "intake/FileIntake.h"
#include "intake/MusicFiles.h"
#include "intake/TracklistLookup.h"
#include "phonedb/DatabaseReader.h"
#include "platform/DriveTable.h"
#include "trackstore/TrackStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records the filter the file dialog was opened with.
class RecordingUi : public FakeUi
{
public:
    QStringList filters;
    QStringList pickFiles(const QString &caption, const QString &filter) override
    {
        filters << filter;
        return FakeUi::pickFiles(caption, filter);
    }
};

// A decoder that reads any file as one second long, tagged, except files named "bad...".
const QByteArray kDecoderScript = "case \"$2\" in\n"
                                  "  */bad*|*\\\\bad*) echo \"cannot read $2\" >&2; exit 1 ;;\n"
                                  "esac\n"
                                  "printf '1.000 secs\\nartist: AAC Band\\ntitle: AAC Song\\n'\n";

QStringList FileNames(const TrackStore &store)
{
    return store.TrackListHolder().column(TrackColumn::FileName);
}

} // namespace

class FileIntakeTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QString mp3_;
    IntakeSettings settings_;

    void Place(const QString &path)
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile::remove(path);
        QVERIFY(QFile::copy(mp3_, path));
    }

private slots:
    void initTestCase()
    {
        const QString wav = dir_.filePath("tone.wav");
        QVERIFY(AudioFixture::WriteWav(wav, 1));
        mp3_ = dir_.filePath("source.mp3");
        QVERIFY(AudioFixture::MakeMp3(wav, mp3_, {"-b", "128"}));
        settings_.aacd = AudioFixture::WriteScript(dir_.filePath("aacd"), kDecoderScript);
    }

    void cleanup()
    {
        DriveTable::Instance().removeDrive('D');
        DriveTable::Instance().removeDrive('E');
    }

    void duplicatesAreSkippedExceptWhenDropped()
    {
        QTemporaryDir disk;
        DriveTable::Instance().setDrive('D', disk.path());
        Place(disk.filePath("A.mp3"));
        TrackStore store;
        RecordingUi ui;
        store.AppendTrack(store.TrackListHolder(), {{TrackColumn::FileName, "d:\\a.MP3"}});
        FileIntake intake(store, ui, settings_);

        ui.files.push_back({"D:\\A.mp3", "D:\\B.wav", "D:\\noextension"});
        QCOMPARE(intake.AddFilesCommand().added, 0);
        QCOMPARE(store.TrackCount(), 1);
        QCOMPARE(ui.filters, QStringList{FileIntake::kFileFilter});
        QCOMPARE(ui.refreshCount, 1);

        QCOMPARE(intake.DropFiles({"D:\\A.mp3", "D:\\A.mp3"}).added, 2);
        QCOMPARE(FileNames(store), QStringList({"d:\\a.MP3", "D:\\A.mp3", "D:\\A.mp3"}));
        QCOMPARE(store.TrackListHolder().value(u"Time", 1), QString("0:1"));
        QVERIFY(iTunesDB::IsInTracklist(store, "D:\\a.mp3"));
        QVERIFY(!iTunesDB::IsInTracklist(store, "D:\\b.mp3"));

        // One pick naming a file twice adds it once.
        TrackStore fresh;
        FileIntake second(fresh, ui, settings_);
        ui.files.push_back({"D:\\A.mp3", "d:\\a.mp3"});
        QCOMPARE(second.AddFilesCommand().added, 1);
    }

    void addDirectoryTakesMp3AndM4aInListingOrder()
    {
        QTemporaryDir disk;
        const QString music = disk.filePath("Music");
        for (const char *name : {"a.mp3", "d.wav", "x/e.mp3", ".hidden/h.mp3"})
            Place(music + "/" + name);
        for (const char *name : {"b.M4A", "c.mp4"})
            QVERIFY(QFile::copy(mp3_, music + "/" + name));
        DriveTable::Instance().setDrive('E', disk.path());

        // Expected: the directory listing's own order, each folder's files at the folder's place.
        QStringList expected;
        for (const QString &name : QDir(music).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                                         QDir::Unsorted)) {
            if (name == "a.mp3" || name == "b.M4A")
                expected << "E:\\Music\\" + name;
            else if (name == "x")
                expected << "E:\\Music\\x\\e.mp3";
            else if (name == ".hidden")
                expected << "E:\\Music\\.hidden\\h.mp3";
        }

        QStringList withoutSeparator;
        QStringList withSeparator = {"kept"};
        CollectMusicFiles("E:\\Music", withoutSeparator);
        CollectMusicFiles("E:\\Music\\", withSeparator);
        QCOMPARE(withoutSeparator, expected);
        QCOMPARE(withSeparator, QStringList{"kept"} + expected);

        QStringList host;
        CollectMusicFiles(music, host);
        QCOMPARE(host.size(), 4);
        QVERIFY(host.contains(music + "/x/e.mp3"));

        TrackStore store;
        FakeUi ui;
        ui.folders.push_back("E:\\Music");
        FileIntake intake(store, ui, settings_);
        QCOMPARE(intake.AddDirectoryCommand().added, 4);
        QCOMPARE(FileNames(store), expected);
        const int aac = int(expected.indexOf("E:\\Music\\b.M4A"));
        QCOMPARE(store.TrackListHolder().value(u"Artist", aac), QString("AAC Band"));
        QCOMPARE(store.TrackListHolder().value(u"BitRate", aac), QString::number(QFileInfo(mp3_).size() / 1024 * 8));
        QCOMPARE(ui.refreshCount, 1);
    }

    void foldersThatLinkBackAreSearchedOnce()
    {
        QTemporaryDir disk;
        Place(disk.filePath("top/a.mp3"));
        QVERIFY(QFile::link(disk.filePath("top"), disk.filePath("top/loop")));
        QStringList found;
        CollectMusicFiles(disk.filePath("top"), found);
        QCOMPARE(found, QStringList{disk.filePath("top/a.mp3")});
        QStringList none;
        CollectMusicFiles(disk.filePath("missing"), none);
        QVERIFY(none.isEmpty());
    }

    void newRowsGoIntoTheSelectedPlaylist()
    {
        QTemporaryDir disk;
        QStringList files;
        for (const char *name : {"1.mp3", "2.mp3", "3.mp3"}) {
            Place(disk.filePath(name));
            files << disk.filePath(name);
        }
        TrackStore store;
        store.PlaylistNames() = QStringList{"All music", "Road"};
        store.SetSelectedPlaylist(1);
        FakeUi ui;
        FileIntake intake(store, ui, settings_);
        ui.files.push_back(files);
        intake.AddFilesCommand();
        QCOMPARE(store.PlaylistRows(1), QStringList({"0", "1", "2"}));
        QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1", "2"}));

        store.SetSelectedPlaylist(0);
        intake.DropFiles(files);
        QCOMPARE(store.PlaylistRows(1), QStringList({"0", "1", "2"}));
        QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1", "2", "3", "4", "5"}));
    }

    // The run stops at the file with the error shown, and the rows before it are still completed
    // into All Music and shown.
    void anUnreadableAacFileStopsTheRun()
    {
        QTemporaryDir disk;
        Place(disk.filePath("a.mp3"));
        Place(disk.filePath("c.mp3"));
        QVERIFY(QFile::copy(mp3_, disk.filePath("bad.m4a")));
        TrackStore store;
        FakeUi ui;
        FileIntake intake(store, ui, settings_);
        const FileIntake::Result result =
            intake.DropFiles({disk.filePath("a.mp3"), disk.filePath("bad.m4a"), disk.filePath("c.mp3")});
        QCOMPARE(result.added, 1);
        QCOMPARE(ui.warnings.size(), 1);
        QVERIFY2(ui.warnings.first().contains("cannot read"), qPrintable(ui.warnings.first()));
        QCOMPARE(result.error, ui.warnings.first());
        QCOMPARE(FileNames(store), QStringList{disk.filePath("a.mp3")});
        QCOMPARE(store.PlaylistRows(0), QStringList{"0"});
        QCOMPARE(ui.refreshCount, 1);
    }

    void cancelledDialogs()
    {
        TrackStore store;
        FakeUi ui;
        FileIntake intake(store, ui, settings_);
        store.AppendTrack(store.TrackListHolder(), {{TrackColumn::FileName, "/x.mp3"}});
        QVERIFY(intake.AddFilesCommand().cancelled);
        QCOMPARE(ui.refreshCount, 1); // the file dialog's cancel still completes and refreshes
        QCOMPARE(store.PlaylistRows(0), QStringList{"0"});
        QVERIFY(intake.AddDirectoryCommand().cancelled);
        QVERIFY(intake.AddFilesToLibraryCommand().cancelled);
        QVERIFY(intake.AddDirectoryToLibraryCommand().cancelled);
        QCOMPARE(ui.refreshCount, 1);
        QCOMPARE(store.MediaDB().rowCount(), 0);
    }

    void libraryAddsEveryTimeWithoutPlaylists()
    {
        QTemporaryDir disk;
        Place(disk.filePath("lib/a.mp3"));
        QVERIFY(QFile::copy(mp3_, disk.filePath("lib/Band_X - Song_Y.m4a")));
        TrackStore store;
        store.PlaylistNames() = QStringList{"All music", "Road"};
        store.SetSelectedPlaylist(1);
        FakeUi ui;
        ui.folders = {disk.filePath("lib"), disk.filePath("lib")};
        FileIntake intake(store, ui, settings_);
        QCOMPARE(intake.AddDirectoryToLibraryCommand().added, 2);
        QCOMPARE(intake.AddDirectoryToLibraryCommand().added, 2);
        const TrackTable &library = store.MediaDB();
        QCOMPARE(library.rowCount(), 4);
        QCOMPARE(library.value(u"UID", 3), QString("3"));
        const int aac = int(library.column(TrackColumn::FileName).indexOf(disk.filePath("lib/Band_X - Song_Y.m4a")));
        QCOMPARE(library.value(u"BitRate", aac), QString("0"));
        QCOMPARE(store.TrackCount(), 0);
        QVERIFY(store.PlaylistRows(1).isEmpty());
        QCOMPARE(ui.refreshCount, 0);
    }

    // "Copy to tracklist": the selected library files that the tracklist lacks, into the
    // selected playlist too; other extensions and files already there add nothing.
    void copyMediaToTracklist()
    {
        QTemporaryDir disk;
        for (const char *name : {"a.mp3", "b.mp3", "c.wav"})
            Place(disk.filePath(name));
        TrackStore store;
        store.PlaylistNames() = QStringList{"All music", "Mix"};
        store.AppendTrack(store.TrackListHolder(), {{TrackColumn::FileName, disk.filePath("a.mp3").toUpper()}});
        store.PlaylistRows(0) = QStringList{"0"};
        for (const char *name : {"c.wav", "a.mp3", "b.mp3", "b.mp3"})
            store.AppendTrack(store.MediaDB(), {{TrackColumn::FileName, disk.filePath(name)}});
        const QStringList library = store.MediaDB().column(TrackColumn::FileName);
        store.SetSelectedPlaylist(1);
        FakeUi ui;
        FileIntake intake(store, ui, settings_);

        QCOMPARE(intake.CopyMediaToTracklist({3, 0, 2, 1, 7}).added, 1);
        QCOMPARE(FileNames(store), QStringList({disk.filePath("a.mp3").toUpper(), disk.filePath("b.mp3")}));
        QCOMPARE(store.TrackListHolder().value(u"PlayCounts", 1), QString("0"));
        QCOMPARE(store.PlaylistRows(1), QStringList{"1"});
        QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1"}));
        QCOMPARE(store.MediaDB().column(TrackColumn::FileName), library);
        QCOMPARE(ui.refreshCount, 1);

        QCOMPARE(intake.CopyMediaToTracklist({0}).added, 0);
        QCOMPARE(store.TrackCount(), 2);
    }

    void progressAndBreathingRoom()
    {
        QTemporaryDir disk;
        QStringList files;
        for (int i = 0; i < 5; ++i) {
            Place(disk.filePath(QString("%1.mp3").arg(i)));
            files << disk.filePath(QString("%1.mp3").arg(i));
        }
        TrackStore store;
        FakeUi ui;
        int breaths = 0;
        FileIntake intake(store, ui, settings_);
        intake.setBetweenFiles([&] { ++breaths; });
        intake.DropFiles(files);
        QVERIFY(breaths >= 1);
        QVERIFY(ui.progress.size() >= 2);
        const auto done = ui.progress.at(ui.progress.size() - 2);
        QCOMPARE(done.value, 5);
        QCOMPARE(done.maximum, 5);
        QCOMPARE(ui.progress.last().value, 0); // reset at the end
        QCOMPARE(ui.progress.last().bar, Ui::Bar::Overall);
    }

    void listFilesByExtension()
    {
        QTemporaryDir disk;
        for (const char *name : {"English.lng", "b.LNG", ".hidden.lng", "c.lngx", "lng"}) {
            QFile file(disk.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(disk.path()).mkdir("folder.lng"));
        DriveTable::Instance().setDrive('E', disk.path());

        QStringList list = {"old"};
        QVERIFY(ListFilesByExtension("E:\\English.lng", "lng", list));
        list.sort();
        QCOMPARE(list, QStringList({".hidden.lng", "English.lng", "b.LNG", "folder.lng"}));
        QStringList host;
        QVERIFY(ListFilesByExtension(disk.filePath("anything"), "lng", host));
        QCOMPARE(host.size(), 4);
        QVERIFY(!ListFilesByExtension("E:\\x.mp3", "mp3", list));
        QVERIFY(list.isEmpty());
    }
};

BRINDLE_TEST(FileIntakeTest)
#include "FileIntakeTest.moc"
