// "Scan mobile..." of the large card (100 000 tracks, half of their files present) in the main
// window, from the press to the end of the scan, with the diagnostic view closed (view:0) and
// open (view:1). Besides the time, the longest gap between two turns of the user-interface
// thread's event loop while the scan runs, measured with a precise 5 ms timer (a gap longer
// than that is time the loop was held up).

#include "LargeCard.h"
#include "LoopGapMeter.h"

#include "settings/ProgramPaths.h"
#include "shell/DatabaseViewController.h"
#include "shell/MainWindow.h"
#include "shell/PhoneController.h"
#include "transfer/PhoneScan.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace LargeCard;

void BM_WindowScan(benchmark::State &state)
{
    TheCard();
    QTemporaryDir folder;
    MainWindow window(ProgramPaths::ForFolders(folder.path(), folder.path()));
    window.start();
    window.show();
    window.phone().setPhoneDrive(u'E');
    if (state.range(0) != 0)
        window.databaseView().showDatabaseView();
    QApplication::processEvents();

    const PhoneScan &scan = window.phone().phoneScan();
    LoopGapMeter gaps;
    const auto scanOnce = [&] {
        QEventLoop loop;
        QObject::connect(&scan, &PhoneScan::finished, &loop, &QEventLoop::quit);
        window.phone().scanPhone();
        gaps.start();
        if (scan.running())
            loop.exec();
        gaps.stop();
        return window.store().TrackCount() == kTracks / 2;
    };
    scanOnce(); // the run that warms the caches
    for (auto _ : state) {
        if (!scanOnce())
            state.SkipWithError("the scan found the wrong tracks");
    }
    state.counters["longest_gap_ms"] = gaps.longestMs();
}
BENCHMARK(BM_WindowScan)
    ->ArgName("view")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace
