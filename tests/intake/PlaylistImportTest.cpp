// Adding playlist files: the entries go into All Music and a playlist named after the list, in
// the list's order, with the rows the tracklist or the phone holds already, and one warning for
// what was not added.

#include "common/AudioFixture.h"
#include "common/FakeUi.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"

#include "i18n/MessageTexts.h"
#include "intake/AddRun.h"
#include "intake/PlaylistExport.h"
#include "intake/PlaylistImport.h"
#include "platform/DriveTable.h"
#include "trackstore/Playlists.h"
#include "trackstore/TrackStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList FileNames(const TrackStore &store)
{
    return store.TrackListHolder().column(TrackColumn::FileName);
}

// A store with All Music and the playlists `names`, the second of them selected.
void StartStore(TrackStore &store, const QStringList &names)
{
    ResetPlaylists(store);
    store.PlaylistNames() += names;
    if (store.PlaylistNames().size() > 1)
        store.SetSelectedPlaylist(1);
}

} // namespace

class PlaylistImportTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QString music_;
    QString lists_;
    IntakeSettings settings_;

    QString writeList(const QString &name, const QByteArray &bytes)
    {
        const QString path = lists_ + name;
        FileFixture::WriteAll(path, bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        music_ = QDir::cleanPath(dir_.path()) + "/music/";
        lists_ = QDir::cleanPath(dir_.path()) + "/lists/";
        QVERIFY(QDir().mkpath(music_));
        QVERIFY(QDir().mkpath(lists_));
        const QString wav = dir_.filePath("tone.wav");
        QVERIFY(AudioFixture::WriteWav(wav, 1));
        QVERIFY(AudioFixture::MakeMp3(wav, music_ + "a.mp3", {"-b", "128"}));
        for (const char *copy : {"b.mp3", "c.mp3", "Д.mp3"})
            QVERIFY(QFile::copy(music_ + "a.mp3", music_ + QString::fromUtf8(copy)));
        FileFixture::WriteAll(music_ + "notes.txt", "not music");
    }

    void cleanup() { DriveTable::Instance().removeDrive('E'); }

    // The list's order, All Music, a new playlist named by #PLAYLIST, the selected playlist left
    // alone, an entry named twice once, and one warning naming the URL, the missing file and the
    // entry that is no music.
    void entriesMakeANewPlaylistInTheListsOrder()
    {
        TrackStore store;
        StartStore(store, {"Selected"});
        FakeUi ui;
        const QString list = writeList(
            "road.m3u8", "#EXTM3U\r\n#PLAYLIST:Дорога\r\n#EXTINF:1,Wrong - Title\r\n..\\music\\b.mp3\r\n"
                         "../music/Д.mp3\r\nhttp://radio.example/live\r\n../music/gone.mp3\r\n../music/notes.txt\r\n"
                         "../music/b.mp3\r\n../music/a.mp3\r\n");
        const PlaylistImport::Result result = PlaylistImport::Import(store, ui, settings_, list);

        QCOMPARE(FileNames(store), QStringList({music_ + "b.mp3", music_ + "Д.mp3", music_ + "a.mp3"}));
        QCOMPARE(store.TrackListHolder().value(u"Title", 0), QString("b")); // tags or file name, not #EXTINF
        QCOMPARE(store.PlaylistNames(), QStringList({Msg(u"All music"), "Selected", "Дорога"}));
        QCOMPARE(result.entry, 2);
        QCOMPARE(store.PlaylistRows(2), QStringList({"0", "1", "2"}));
        QCOMPARE(store.PlaylistRows(1), QStringList());
        QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1", "2"}));
        QCOMPARE(store.SelectedPlaylist(), 1);
        QCOMPARE(result.items, 3);

        QCOMPARE(ui.warnings.size(), 1);
        const QString warning = ui.warnings.first();
        QVERIFY(warning.startsWith(MsgCount(u"playlist_entries_left_out", 3, {"3", QDir::toNativeSeparators(list)})));
        QVERIFY(warning.contains("http://radio.example/live"));
        QVERIFY(warning.contains(QDir::toNativeSeparators(music_ + "gone.mp3")));
        QVERIFY(warning.contains(QDir::toNativeSeparators(music_ + "notes.txt")) || warning.contains("notes.txt"));
        QVERIFY(ui.refreshCount >= 1);
    }

    // Entries the tracklist holds already are not added again; the playlist gets their rows.
    // A playlist of the list's name (in other letter case) is appended to, without the rows it
    // holds; no second playlist of that name is made.
    void existingRowsAndAnExistingPlaylist()
    {
        TrackStore store;
        StartStore(store, {"Selected", "MIX"});
        store.AppendTrack(store.TrackListHolder(), {{TrackColumn::FileName, music_ + "a.mp3"}});
        store.AppendTrack(store.TrackListHolder(), {{TrackColumn::FileName, music_ + "c.mp3"}});
        RebuildAllMusic(store);
        store.PlaylistRows(2) = QStringList{"1"};
        FakeUi ui;
        const QString list = writeList("mix.pls", "[playlist]\nFile3=../music/c.mp3\nFile1=../music/b.mp3\n"
                                                  "File2=../music/a.mp3\nNumberOfEntries=3\n");
        const PlaylistImport::Result result = PlaylistImport::Import(store, ui, settings_, list);

        QCOMPARE(FileNames(store), QStringList({music_ + "a.mp3", music_ + "c.mp3", music_ + "b.mp3"}));
        QCOMPARE(store.PlaylistNames().size(), 3);
        QCOMPARE(result.entry, 2);
        QCOMPARE(store.PlaylistRows(2), QStringList({"1", "2", "0"}));
        QCOMPARE(result.items, 2);
        QCOMPARE(store.PlaylistRows(1), QStringList());
        QVERIFY(ui.warnings.isEmpty());

        // The same list again adds nothing and changes no playlist.
        PlaylistImport::Import(store, ui, settings_, list);
        QCOMPARE(store.TrackCount(), 3);
        QCOMPARE(store.PlaylistRows(2), QStringList({"1", "2", "0"}));
    }

    void fullPlaylistListStillAddsToAllMusic()
    {
        TrackStore store;
        ResetPlaylists(store);
        for (int i = 1; i < TrackStore::kSlotCount; ++i)
            store.PlaylistNames() << QString("P%1").arg(i);
        FakeUi ui;
        const QString list = writeList("full.m3u", "../music/a.mp3\n../music/b.mp3\nhttp://x.example/s\n");
        const PlaylistImport::Result result = PlaylistImport::Import(store, ui, settings_, list);

        QCOMPARE(store.TrackCount(), 2);
        QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1"}));
        QCOMPARE(store.PlaylistNames().size(), TrackStore::kSlotCount);
        QVERIFY(result.noRoom);
        QCOMPARE(result.entry, -1);
        for (int slot = 1; slot < TrackStore::kSlotCount; ++slot)
            QVERIFY(store.PlaylistRows(slot).isEmpty());
        QCOMPARE(ui.warnings.size(), 1);
        QVERIFY(ui.warnings.first().startsWith(MsgWith(u"playlist_no_room", "full")));
        QVERIFY(ui.warnings.first().contains("http://x.example/s"));
    }

    // A file the phone holds already (the same bytes) is the phone's row in the playlist.
    void fileOnThePhoneIsThePhonesRow()
    {
        QTemporaryDir card;
        DriveTable::Instance().setDrive('E', card.path());
        const QString onCard = card.path() + "/mobile/audio/a.mp3";
        QVERIFY(QDir().mkpath(QFileInfo(onCard).absolutePath()));
        QVERIFY(QFile::copy(music_ + "a.mp3", onCard));
        TrackStore store;
        StartStore(store, {"Selected"});
        store.AppendTrack(store.TrackListHolder(), {{TrackColumn::FileName, "E:\\mobile\\audio\\a.mp3"},
                                                    {TrackColumn::Size, QString::number(QFileInfo(onCard).size())}});
        RebuildAllMusic(store);
        IntakeSettings settings = settings_;
        settings.phoneDrive = 'E';
        FakeUi ui;
        const QString list = writeList("phone.m3u", "../music/b.mp3\n../music/a.mp3\n");
        // b.mp3 has a.mp3's bytes too: both are the phone's track.
        const PlaylistImport::Result result = PlaylistImport::Import(store, ui, settings, list);
        QCOMPARE(store.TrackCount(), 1);
        QCOMPARE(result.intake.alreadyOnPhone.size(), 2);
        QCOMPARE(store.PlaylistRows(result.entry), QStringList{"0"});
        QCOMPARE(store.PlaylistRows(1), QStringList());
    }

    // The add on a worker (as the window runs it) gives the same playlist.
    void addRunOnAWorker()
    {
        TrackStore store;
        StartStore(store, {"Selected"});
        FakeUi ui;
        const PlaylistImport import(writeList("worker.m3u", "../music/c.mp3\n../music/a.mp3\n"));
        AddRun run(store, ui);
        std::optional<FileIntake::Result> added;
        connect(&run, &AddRun::finished, this, [&added](const FileIntake::Result &ended) { added = ended; });
        run.AddPaths(AddRun::Target::Tracklist, import.paths(), true, PlaylistImport::SettingsFor(settings_), {});
        run.waitForFinished();
        QVERIFY(added);
        const PlaylistImport::Result result = import.place(store, ui, *added);
        QCOMPARE(FileNames(store), QStringList({music_ + "c.mp3", music_ + "a.mp3"}));
        QCOMPARE(store.PlaylistRows(result.entry), QStringList({"0", "1"}));
        QCOMPARE(store.PlaylistRows(1), QStringList());
    }

    // A saved playlist added again is the same playlist.
    void savedPlaylistAddsBackToTheSameItems()
    {
        TrackStore store;
        StartStore(store, {"Selected"});
        FakeUi ui;
        PlaylistImport::Import(store, ui, settings_,
                               writeList("first.m3u", "../music/c.mp3\n../music/a.mp3\n../music/Д.mp3\n"));
        const int entry = int(store.PlaylistNames().size() - 1);
        const QStringList items = store.PlaylistRows(entry);
        QVERIFY(PlaylistExport::Save(store, entry, lists_ + "saved.m3u8").saved);
        store.SetSelectedPlaylist(entry);
        DeletePlaylist(store, ui);
        const PlaylistImport::Result again = PlaylistImport::Import(store, ui, settings_, lists_ + "saved.m3u8");
        QCOMPARE(store.TrackCount(), 3);
        QCOMPARE(store.PlaylistNames().value(again.entry), QString("first"));
        QCOMPARE(store.PlaylistRows(again.entry), items);
        QVERIFY(ui.warnings.isEmpty());
    }

    void unreadableOrEmptyListChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("comments only") << QByteArray("#EXTM3U\n");
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\xFF\xFE garbage\n\x00", 16);
    }

    void unreadableOrEmptyListChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        TrackStore store;
        StartStore(store, {"Selected"});
        FakeUi ui;
        const PlaylistImport::Result result = PlaylistImport::Import(store, ui, settings_, writeList("bad.m3u", bytes));
        QVERIFY(!result.error.isEmpty());
        QCOMPARE(ui.warnings, QStringList{result.error});
        QCOMPARE(store.TrackCount(), 0);
        QCOMPARE(store.PlaylistNames().size(), 2);
    }
};

BRINDLE_TEST(PlaylistImportTest)
#include "PlaylistImportTest.moc"
