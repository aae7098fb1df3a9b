// The diagnostic description of a large phone database (100 000 tracks, All Music and ten
// playlists of 10 000 items): brindle-db describe as a program, the lines made in memory, and
// the phone's database load and scan with and without the description being kept.

#include "LargeCard.h"
#include "QuietUi.h"

#include "phonedb/DatabaseDescription.h"
#include "transfer/PhoneDatabaseLoad.h"
#include "transfer/PhoneScan.h"

#include <QCoreApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <memory>

#include <sys/resource.h>

namespace {

using namespace LargeCard;

// User and system time of the child processes that have ended.
double ChildCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// brindle-db describe of the card's database, its lines going to /dev/null; wall time.
void BM_BrindleDbDescribe(benchmark::State &state)
{
    Card &card = TheCard();
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/brindle-db");
    const double before = ChildCpuSeconds();
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(tool, {QStringLiteral("describe"), HostPath(card.database)});
        if (!process.waitForFinished(120000) || process.exitCode() != 0)
            state.SkipWithError("brindle-db describe failed");
    }
    // The program's own processor time, which a busy machine does not stretch as it does the
    // wall time.
    state.counters["program_cpu_s"] = benchmark::Counter((ChildCpuSeconds() - before) / double(state.iterations()));
}
BENCHMARK(BM_BrindleDbDescribe)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The read keeping its description, then every line made (what the window holds and shows).
void BM_DescribeLines(benchmark::State &state)
{
    Card &card = TheCard();
    qint64 bytes = 0;
    for (auto _ : state) {
        std::shared_ptr<const iTunesDB::DatabaseDescription> described;
        iTunesDB::DescriptionCollector collector([&](auto description) { described = std::move(description); });
        TrackStore store;
        iTunesDB::ReadDatabase(card.database, store, u'E', collector.sink());
        if (!described) {
            state.SkipWithError("no description");
            break;
        }
        for (qsizetype i = 0; i < described->lineCount(); ++i)
            bytes += described->lineUtf8(i).size() + 1;
        state.counters["lines"] = double(described->lineCount());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_DescribeLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the view's sink costs a read: 0 no sink (the read before the view existed), 1 the sink
// while the window is closed, 2 while it is open (the file and positions are kept; no line is
// made).
void SetUpSink(iTunesDB::DescriptionCollector &collector, benchmark::State &state)
{
    collector.setKeepLines(state.range(0) == 2);
}

void BM_LoadPhoneDatabase(benchmark::State &state)
{
    Card &card = TheCard();
    const bool described = state.range(0) != 0;
    QuietUi ui;
    std::shared_ptr<const iTunesDB::DatabaseDescription> kept;
    iTunesDB::DescriptionCollector collector([&](auto description) { kept = std::move(description); });
    SetUpSink(collector, state);
    {
        TrackStore untimed; // the run that warms the caches
        LoadPhoneDatabase(untimed, ui, card.database, u'E', described ? collector.sink() : nullptr);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<TrackStore>();
        kept.reset();
        state.ResumeTiming();
        const PhoneLoadResult result =
            LoadPhoneDatabase(*store, ui, card.database, u'E', described ? collector.sink() : nullptr);
        if (!result.ok() || store->TrackCount() != kTracks)
            state.SkipWithError("the load failed");
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadPhoneDatabase)->ArgName("view")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5);

// "Scan mobile..." of the whole card (database, dead links, the search for files), with the
// view's sink as above.
void BM_ScanMobile(benchmark::State &state)
{
    Card &card = TheCard();
    const bool described = state.range(0) != 0;
    QuietUi ui;
    std::shared_ptr<const iTunesDB::DatabaseDescription> kept;
    iTunesDB::DescriptionCollector collector([&](auto description) { kept = std::move(description); });
    SetUpSink(collector, state);
    {
        TrackStore untimed; // the run that warms the caches
        PhoneScan scan(untimed, ui);
        scan.ScanMobile(u'E', PhoneScan::Options{});
        scan.waitForFinished();
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<TrackStore>();
        PhoneScan scan(*store, ui);
        if (described)
            scan.setDatabaseSink(collector.sink());
        kept.reset();
        state.ResumeTiming();
        scan.ScanMobile(u'E', PhoneScan::Options{});
        scan.waitForFinished();
        if (store->TrackCount() != kTracks / 2)
            state.SkipWithError("the scan found the wrong tracks");
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    (void)card;
}
BENCHMARK(BM_ScanMobile)->ArgName("view")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
