// The diagnostic window showing the description of a large phone database (100 000 tracks, All
// Music and ten playlists of 10 000 items, about 1.4 million lines): from handing the window the
// description to the painted window, and scrolling to the end. Run offscreen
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
    QApplication::processEvents();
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
