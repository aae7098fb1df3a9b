// The diagnostic window showing the description of a large phone database (100 000 tracks, All
// Music and ten playlists of 10 000 items, about 1.4 million lines): from handing the window the
// description to the painted window (the view places the rest of the lines in later turns of the
// event loop), and scrolling to the end once every line is placed. Run offscreen
// (QT_QPA_PLATFORM=offscreen) or on a display.

#include "LargeCard.h"

#include "phonedb/DatabaseDescription.h"
#include "phonedb/DatabaseDescriptionModel.h"
#include "shell/DatabaseView.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace LargeCard;

std::shared_ptr<const iTunesDB::DatabaseDescription> Describe()
{
    std::shared_ptr<const iTunesDB::DatabaseDescription> described;
    iTunesDB::DescriptionCollector collector([&](auto description) { described = std::move(description); });
    TrackStore store;
    iTunesDB::ReadDatabase(TheCard().database, store, u'E', collector.sink());
    return described;
}

// Lets the view place every line: it places them in batches, one per turn of the event loop, and
// sets the scroll range for all of them after the last batch. False when that does not come.
bool PlaceEveryLine(QListView *lines, qsizetype lineCount)
{
    const QScrollBar *bar = lines->verticalScrollBar();
    for (int turn = 0; turn < 10000; ++turn) {
        if (bar->maximum() + bar->pageStep() >= lineCount)
            return true;
        QApplication::processEvents();
    }
    return false;
}

void BM_ShowDescription(benchmark::State &state)
{
    const auto description = Describe();
    DatabaseView view;
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        view.showDescription(description, description->fileSize());
        view.repaint();
        QApplication::processEvents();
        state.PauseTiming();
        view.showDescription(nullptr, 0);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["lines"] = double(description->lineCount());
}
BENCHMARK(BM_ShowDescription)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScrollToTheEnd(benchmark::State &state)
{
    const auto description = Describe();
    DatabaseView view;
    view.show();
    view.showDescription(description, description->fileSize());
    if (!PlaceEveryLine(view.lines(), description->lineCount()))
        state.SkipWithError("the view did not place every line");
    QScrollBar *bar = view.lines()->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->maximum());
        view.repaint();
        QApplication::processEvents();
        bar->setValue(0);
        view.repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ScrollToTheEnd)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
