// Building the iTunesDB for 100 000 tracks with All Music and ten playlists of 10 000 items,
// beside a plain memcpy of the same number of bytes.

#include "phonedb/iTunesDB.h"
#include "trackstore/TrackStore.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kTracks = 100000;
constexpr int kPlaylists = 10;
constexpr int kPlaylistItems = 10000;

// A tracklist with realistic text lengths, half of it on the phone, half on the PC.
const TrackStore &Store()
{
    static const TrackStore store = [] {
        TrackStore s;
        for (int i = 0; i < kTracks; ++i) {
            const QString n = QString::number(i);
            const QString file = i % 2 ? QStringLiteral("E:\\mobile\\audio\\Some Artist - Track title %1.mp3").arg(n)
                                       : QStringLiteral("/home/ann/Music/Some Album/%1 Track title.m4a").arg(n);
            s.AppendTrack(s.TrackListHolder(), {{TrackColumn::Artist, QStringLiteral("The Artist %1").arg(i % 500)},
                                                {TrackColumn::Title, QStringLiteral("A Track Title Number %1").arg(n)},
                                                {TrackColumn::Album, QStringLiteral("An Album Name %1").arg(i % 2000)},
                                                {TrackColumn::Time, QStringLiteral("%1:%2").arg(i % 9).arg(i % 60)},
                                                {TrackColumn::Size, QString::number(3000000 + i)},
                                                {TrackColumn::FileName, file},
                                                {TrackColumn::BitRate, QStringLiteral("192")},
                                                {TrackColumn::UID, n}});
        }
        s.PlaylistNames() << QStringLiteral("All Music");
        for (int i = 0; i < kTracks; ++i)
            s.PlaylistRows(0) << QString::number(i);
        for (int p = 1; p <= kPlaylists; ++p) {
            s.PlaylistNames() << QStringLiteral("Playlist %1").arg(p);
            for (int k = 0; k < kPlaylistItems; ++k)
                s.PlaylistRows(p) << QString::number((k * 7 + p * 1000) % kTracks);
        }
        return s;
    }();
    return store;
}

iTunesDB::BuildInput Input()
{
    iTunesDB::BuildInput input;
    input.tracks = &Store().TrackListHolder();
    input.playlistNames = Store().PlaylistNames();
    input.playlistRows = &Store().AllPlaylistRows();
    input.phoneDrive = u'E';
    input.uploadPath = QStringLiteral("\\mobile\\audio\\");
    return input;
}

qsizetype DatabaseSize()
{
    static const qsizetype size = iTunesDB::BuildDatabase(Input()).bytes.size();
    return size;
}

void BM_BuildDatabase(benchmark::State &state)
{
    const iTunesDB::BuildInput input = Input();
    for (auto _ : state) {
        iTunesDB::BuildResult result = iTunesDB::BuildDatabase(input);
        benchmark::DoNotOptimize(result.bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * DatabaseSize());
    state.counters["file_bytes"] = double(DatabaseSize());
}

void BM_MemcpySameBytes(benchmark::State &state)
{
    const size_t size = size_t(DatabaseSize());
    std::vector<char> source(size, 'x');
    for (auto _ : state) {
        // A fresh destination each time, as the build allocates its output.
        std::vector<char> destination(size);
        std::memcpy(destination.data(), source.data(), size);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * qint64(size));
}

// The same copy into a destination whose pages are already mapped: the floor without the cost
// of fresh memory, which the build (like any writer of a new file image) pays.
void BM_MemcpyWarmDestination(benchmark::State &state)
{
    const size_t size = size_t(DatabaseSize());
    std::vector<char> source(size, 'x');
    std::vector<char> destination(size, 'y');
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), size);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * qint64(size));
}

} // namespace

BENCHMARK(BM_BuildDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyWarmDestination)->Unit(benchmark::kMillisecond);
