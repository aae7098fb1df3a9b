// Adding a folder of 2 000 MP3 files to a tracklist that holds a card of 100 000 tracks, with the
// rule that recognises files the phone holds already, against the same add without it (no phone
// drive chosen).
//
// The card: 1 000 of the files as exact copies (found by their bytes), 500 more as converted
// tracks with the files' tags and play times (found by their tags), 1 000 files of the same sizes
// as folder files but other bytes (looked at and passed over), and 97 500 tracks with other sizes
// and tags whose files are not there. The folder is made once in the temporary folder and kept;
// the card is made once per run of the program.

#include "QuietUi.h"
#include "ToneMp3.h"

#include "intake/AddRun.h"
#include "intake/FileIntake.h"
#include "intake/Mp3Track.h"
#include "intake/MusicFiles.h"
#include "platform/DriveTable.h"
#include "trackstore/Playlists.h"
#include "trackstore/TrackStore.h"

#include <benchmark/benchmark.h>

#include <QDataStream>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kFiles = 2000;
constexpr int kCardTracks = 100000;
constexpr int kExactCopies = 1000;
constexpr int kConverted = 500;
constexpr int kSameSize = 1000;

// The folder of MP3 files that the benchmark adds, kept in the temporary folder.
QString FolderToAdd()
{
    return QDir::temp().filePath(QStringLiteral("brindle-bench-oncard-%1").arg(kFiles));
}

QString Artist(int i)
{
    return QStringLiteral("Исполнитель %1").arg(i % 37);
}

QString Title(int i)
{
    return QStringLiteral("Song number %1").arg(i);
}

QString Album(int i)
{
    return QStringLiteral("Album %1").arg(i % 50);
}

// The folder's files in a fixed order (file i is "Song i.mp3" in sub-folder i % 20), each with
// ID3v2 tags.
QStringList FolderFiles()
{
    QStringList files;
    for (int i = 0; i < kFiles; ++i)
        files << FolderToAdd() + QStringLiteral("/disc%1/Song %2.mp3").arg(i % 20).arg(i);
    return files;
}

bool EnsureFolder()
{
    QDir dir(FolderToAdd());
    if (QFile::exists(dir.filePath(QStringLiteral("complete"))))
        return true;
    dir.removeRecursively();
    if (!QDir().mkpath(FolderToAdd()))
        return false;
    const QString base = dir.filePath(QStringLiteral("base.mp3.src"));
    if (!WriteToneMp3(base, 2, 330, false, {QStringLiteral("-b"), QStringLiteral("128")}))
        return false;
    const QStringList files = FolderFiles();
    for (int i = 0; i < kFiles; ++i) {
        QDir().mkpath(QFileInfo(files.at(i)).path());
        if (!QFile::copy(base, files.at(i)))
            return false;
        TagLib::MPEG::File file(QFile::encodeName(files.at(i)).constData());
        file.ID3v2Tag(true)->setArtist(TagLib::String(Artist(i).toStdWString()));
        file.ID3v2Tag(true)->setTitle(TagLib::String(Title(i).toStdWString()));
        file.ID3v2Tag(true)->setAlbum(TagLib::String(Album(i).toStdWString()));
        file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v4, TagLib::File::DoNotDuplicate);
    }
    QFile::remove(base);
    QFile marker(dir.filePath(QStringLiteral("complete")));
    return marker.open(QIODevice::WriteOnly);
}

// The card on drive E and the tracklist a scan of it leaves.
struct Card
{
    QTemporaryDir dir;
    TrackStore store;
    bool ok = false;

    Card()
    {
        DriveTable::Instance().setDrive(u'E', dir.path());
        QDir().mkpath(dir.filePath(QStringLiteral("mobile/audio")));
        const QStringList files = FolderFiles();
        TrackTable &tracks = store.TrackListHolder();
        tracks.reserveRows(kCardTracks);
        auto append = [&](const QString &artist, const QString &title, const QString &album, qint64 seconds,
                          qint64 size, const QString &fileName) {
            tracks.appendRow(QStringList{artist, title, album,
                                         QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60),
                                         QString::number(size), fileName, QStringLiteral("128"),
                                         QString::number(tracks.rowCount()), QStringLiteral("0")});
        };
        int n = 0;
        for (int i = 0; i < kExactCopies; ++i, ++n) {
            const QString fileName = QStringLiteral("E:\\mobile\\audio\\Copy %1.mp3").arg(i);
            if (!QFile::copy(files.at(i), HostPath(fileName)))
                return;
            const TrackRow row = ReadMp3Info(files.at(i)).row;
            append(QStringLiteral("Copied %1").arg(i), row.title, row.album, row.seconds, row.size, fileName);
        }
        for (int i = kExactCopies; i < kExactCopies + kConverted; ++i, ++n) {
            const TrackRow row = ReadMp3Info(files.at(i)).row;
            append(row.artist.toUpper(), row.title, row.album, row.seconds + 1, row.size / 2,
                   QStringLiteral("E:\\mobile\\audio\\Converted %1.mp3").arg(i));
        }
        // Files of the folder's sizes whose bytes differ: their first bytes changed.
        for (int i = 0; i < kSameSize; ++i, ++n) {
            const QString fileName = QStringLiteral("E:\\mobile\\audio\\Other %1.mp3").arg(i);
            QFile source(files.at(kFiles - 1 - i));
            QFile target(HostPath(fileName));
            if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
                return;
            QByteArray bytes = source.readAll();
            bytes[0] = 'X';
            target.write(bytes);
            append(QStringLiteral("Other"), QStringLiteral("Other %1").arg(i), QStringLiteral("Others"), 2,
                   bytes.size(), fileName);
        }
        for (; n < kCardTracks; ++n) {
            append(QStringLiteral("Artist %1").arg(n % 997), QStringLiteral("Title number %1").arg(n),
                   QStringLiteral("Album %1").arg(n % 5003), 60 + n % 400, 3000000 + n,
                   QStringLiteral("E:\\mobile\\audio\\Track %1.mp3").arg(n));
        }
        store.PlaylistNames() = QStringList{QStringLiteral("All music"), QStringLiteral("New")};
        RebuildAllMusic(store);
        store.SetSelectedPlaylist(1);
        ok = true;
    }
};

Card &TheCard()
{
    static Card card;
    return card;
}

IntakeSettings Settings(bool recognise)
{
    IntakeSettings settings;
    if (recognise)
        settings.phoneDrive = u'E';
    settings.conversionLimit = 128;
    return settings;
}

// The add as "Add directory..." and brindle-db update --add run it, on this thread. Arg 1: with
// the rule; 0: without a phone drive.
void BM_AddFolderOntoLargeCard(benchmark::State &state)
{
    const bool recognise = state.range(0) != 0;
    if (!EnsureFolder() || !TheCard().ok) {
        state.SkipWithError("cannot make the folder or the card");
        return;
    }
    QuietUi ui;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<TrackStore>(TheCard().store);
        state.ResumeTiming();
        QStringList paths;
        CollectMusicFiles(FolderToAdd(), paths);
        const FileIntake::Result result = FileIntake(*store, ui, Settings(recognise)).AddFilesToTracklist(paths, true);
        const int onPhone = recognise ? kExactCopies + kConverted : 0;
        if (result.alreadyOnPhone.size() != onPhone || result.added != kFiles - onPhone) {
            state.SkipWithError("the add did not find what the card holds");
            return;
        }
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["files/s"] =
        benchmark::Counter(double(kFiles) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The same add as the window runs it: read on a worker, applied on this thread in batches.
void BM_AddFolderOntoLargeCardOnWorker(benchmark::State &state)
{
    if (!EnsureFolder() || !TheCard().ok) {
        state.SkipWithError("cannot make the folder or the card");
        return;
    }
    struct FolderUi : QuietUi
    {
        QString pickFolder(const QString &) override { return FolderToAdd(); }
    } ui;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<TrackStore>(TheCard().store);
        state.ResumeTiming();
        FileIntake::Result result;
        {
            AddRun run(*store, ui);
            QEventLoop loop;
            QObject::connect(&run, &AddRun::finished, &loop, [&](const FileIntake::Result &ended) {
                result = ended;
                loop.quit();
            });
            run.AddDirectory(AddRun::Target::Tracklist, Settings(true), {});
            if (run.running())
                loop.exec();
        }
        if (result.alreadyOnPhone.size() != kExactCopies + kConverted) {
            state.SkipWithError("the add did not find what the card holds");
            return;
        }
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["files/s"] =
        benchmark::Counter(double(kFiles) * double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_AddFolderOntoLargeCard)->ArgName("rule")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AddFolderOntoLargeCardOnWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
