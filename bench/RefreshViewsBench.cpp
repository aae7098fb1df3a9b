// RefreshViews with 100 000 lines in the track list: the model is reset and the visible lines
// are laid out and painted, as after every command that changes the tracklist.

#include "settings/ProgramPaths.h"
#include "shell/MainWindow.h"
#include "shell/TrackListView.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kTracks = 100000;

void BM_RefreshViews(benchmark::State &state)
{
    QTemporaryDir folder;
    MainWindow window(ProgramPaths::ForFolders(folder.path(), folder.path()));
    window.start();
    TrackStore &store = window.store();
    for (int i = 0; i < kTracks; ++i) {
        store.AppendTrack(store.TrackListHolder(),
                          {{TrackColumn::Artist, QStringLiteral("The Artist %1").arg(i % 500)},
                           {TrackColumn::Title, QStringLiteral("A Track Title Number %1").arg(i)},
                           {TrackColumn::Album, QStringLiteral("An Album %1").arg(i % 2000)},
                           {TrackColumn::Time, QStringLiteral("%1:%2").arg(i % 9).arg(i % 60)},
                           {TrackColumn::Size, QStringLiteral("4000000")},
                           {TrackColumn::FileName, QStringLiteral("E:\\mobile\\audio\\%1.mp3").arg(i)},
                           {TrackColumn::BitRate, QStringLiteral("192")},
                           {TrackColumn::UID, QString::number(i)}});
        store.PlaylistRows(0) << QString::number(i);
    }
    window.show();
    window.RefreshViews();
    QApplication::processEvents();
    auto *list = window.findChild<TrackListView *>(QStringLiteral("JvPlaylist"));

    for (auto _ : state) {
        window.RefreshViews();
        // Lay out and paint now rather than when the event loop gets round to it.
        list->doItemsLayout();
        list->viewport()->repaint();
        QApplication::processEvents();
    }
    state.counters["lines"] = kTracks;
}

} // namespace

BENCHMARK(BM_RefreshViews)->Unit(benchmark::kMillisecond);
