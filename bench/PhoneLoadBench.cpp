// Loading a large phone: a database of 100 000 tracks with All Music and ten playlists of
// 10 000 items and a Play Counts file, read into the tracklist; then the dead-link check with
// half of the files missing from the card.

#include "LargeCard.h"
#include "QuietUi.h"

#include "phonedb/DatabaseReader.h"
#include "phonedb/ThreadBuildDB.h"
#include "phonedb/iTunesDB.h"
#include "platform/DriveTable.h"
#include "platform/Ui.h"
#include "trackstore/TrackStore.h"
#include "transfer/PhoneDatabaseLoad.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace LargeCard;

void BM_ReadDatabase(benchmark::State &state)
{
    Card &card = TheCard();
    for (auto _ : state) {
        TrackStore store;
        const iTunesDB::DatabaseReadResult result = iTunesDB::ReadDatabase(card.database, store, u'E');
        if (!result.ok() || store.TempStringHolder().rowCount() != kTracks)
            state.SkipWithError("the read failed");
    }
    state.SetBytesProcessed(state.iterations() * card.databaseSize);
}
BENCHMARK(BM_ReadDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadPhoneDatabase(benchmark::State &state)
{
    Card &card = TheCard();
    QuietUi ui;
    {
        TrackStore untimed; // the run that warms the caches
        LoadPhoneDatabase(untimed, ui, card.database, u'E');
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<TrackStore>();
        state.ResumeTiming();
        const PhoneLoadResult result = LoadPhoneDatabase(*store, ui, card.database, u'E');
        if (!result.ok() || store->TrackCount() != kTracks || store->PlaylistRows(kPlaylists).size() != kItems)
            state.SkipWithError("the load failed");
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadPhoneDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RemoveDeadLinks(benchmark::State &state)
{
    Card &card = TheCard();
    QuietUi ui;
    TrackStore loaded;
    LoadPhoneDatabase(loaded, ui, card.database, u'E');
    {
        TrackStore untimed(loaded); // the run that warms the caches
        RemoveDeadLinks(untimed, ui);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<TrackStore>(loaded);
        state.ResumeTiming();
        RemoveDeadLinks(*store, ui);
        if (store->TrackCount() != kTracks / 2)
            state.SkipWithError("the check removed the wrong tracks");
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemoveDeadLinks)->Unit(benchmark::kMillisecond)->Iterations(5);

// The deletion part of the check alone: every other row of the loaded tracklist.
void BM_DeleteTracks(benchmark::State &state)
{
    Card &card = TheCard();
    QuietUi ui;
    TrackStore loaded;
    LoadPhoneDatabase(loaded, ui, card.database, u'E');
    std::vector<int> rows;
    for (int r = 1; r < kTracks; r += 2)
        rows.push_back(r);
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<TrackStore>(loaded);
        state.ResumeTiming();
        store->DeleteTracks(rows, false);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteTracks)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
