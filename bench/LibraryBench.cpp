// The media library with 100 000 rows: showing it, one search keystroke, sorting it (and a
// playlist of as many items), and deleting 50 000 dead links.

#include "shell/MediaLibraryPanel.h"
#include "shell/TrackTableView.h"
#include "trackstore/MediaLibrary.h"
#include "trackstore/Sorting.h"
#include "trackstore/TrackStore.h"
#include "trackstore/TrackTableModel.h"
#include "trackstore/TrackTemplates.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The row count of every table here, and also the modulus that spreads the title numbers over it.
constexpr int kRows = 100000;
constexpr int kDeadRows = 50000;

// Each product is taken in qint64 because i times 104729 passes the int range once i is past about
// 20 500. Both multipliers share no factor with their modulus, so 500 artists and all 100 000
// title numbers each appear, in a scrambled order: row 1 gives artist 419 and title 4729.
std::vector<std::pair<QString, QString>> Row(int i, const QString &fileName)
{
    return {{TrackColumn::Artist, QStringLiteral("The Artist %1").arg((qint64(i) * 7919) % 500)},
            {TrackColumn::Title, QStringLiteral("A Track Title Number %1").arg((qint64(i) * 104729) % kRows)},
            {TrackColumn::Album, QStringLiteral("An Album %1").arg(i % 2000)},
            {TrackColumn::Time, QStringLiteral("%1:%2").arg(i % 9).arg(i % 60)},
            {TrackColumn::Size, QString::number(3000000 + (qint64(i) * 31) % 5000000)},
            {TrackColumn::FileName, fileName},
            {TrackColumn::BitRate, QStringLiteral("192")},
            {TrackColumn::UID, QString::number(i)}};
}

// Each row's file name sits under one of 500 artist folders, by i modulo 500.
void Fill(TrackStore &store, TrackTable &table, int rows)
{
    for (int i = 0; i < rows; ++i)
        store.AppendTrack(table, Row(i, QStringLiteral("/home/ann/Music/Artist %1/%2.mp3").arg(i % 500).arg(i)));
}

// Rebuilding the list's lines (DisplayMediaLibrary) and painting the visible ones.
void BM_DisplayMediaLibrary(benchmark::State &state)
{
    TrackStore store;
    TrackTexts texts;
    // The store has to be filled before the model is made over its media table.
    Fill(store, store.MediaDB(), kRows);
    TrackTableModel model(store.MediaDB(), QStringLiteral("application/x-bench"));
    MediaLibraryPanel panel(&model);
    panel.resize(400, 600);
    panel.show();
    QApplication::processEvents();
    for (auto _ : state) {
        // The lines are rebuilt on each pass from the same texts, so each pass times a full
        // rebuild and not only a repaint.
        model.display(texts);
        panel.list()->doItemsLayout();
        panel.list()->viewport()->repaint();
        QApplication::processEvents();
    }
    state.counters["rows"] = kRows;
}

// One character typed into the search box: a search from the top over every line, which here
// finds nothing (the worst case) or the last line.
void BM_SearchKeystroke(benchmark::State &state)
{
    TrackStore store;
    TrackTexts texts;
    Fill(store, store.MediaDB(), kRows);
    // The other artists read "The Artist N" and no title or album holds "zebr", so with argument 1
    // the last line is the only one that can match.
    store.MediaDB().setValue(TrackColumn::Artist, kRows - 1, QStringLiteral("Zebra"));
    TrackTableModel model(store.MediaDB(), QStringLiteral("application/x-bench"));
    model.display(texts);
    MediaLibraryPanel panel(&model);
    panel.resize(400, 600);
    panel.show();
    QApplication::processEvents();
    const QString text = state.range(0) == 0 ? QStringLiteral("nothing holds this") : QStringLiteral("zebr");
    for (auto _ : state) {
        panel.searchBox()->setText(text);
        panel.list()->viewport()->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        // Clearing off the clock means each timed setText starts again from an empty box.
        panel.searchBox()->clear();
        state.ResumeTiming();
    }
}

// Argument 0: the C locale's code-point order; 1: a real collation.
void SetCollation(benchmark::State &state)
{
    // The default locale is process-wide, which is why both sort benchmarks set it back to the
    // system's at their end.
    QLocale::setDefault(state.range(0) == 0 ? QLocale::c() : QLocale(QLocale::English, QLocale::UnitedStates));
    state.SetLabel(QLocale().name().toStdString());
}

void BM_SortMediaLibrary(benchmark::State &state)
{
    SetCollation(state);
    TrackStore store;
    Fill(store, store.MediaDB(), kRows);
    // The order cycles through the six SortOrder values, so no timed sort starts from a table
    // already sorted its own way.
    int order = 0;
    for (auto _ : state)
        SortMediaLibrary(store.MediaDB(), SortOrder(order++ % 6));
    QLocale::setDefault(QLocale::system());
}

void BM_SortPlaylist(benchmark::State &state)
{
    SetCollation(state);
    TrackStore store;
    Fill(store, store.TrackListHolder(), kRows);
    // Playlist 0 lists every row once, by its index as text, making a playlist as long as the
    // table.
    for (int i = 0; i < kRows; ++i)
        store.PlaylistRows(0) << QString::number(i);
    int order = 0;
    for (auto _ : state)
        SortPlaylist(store, 0, SortOrder(order++ % 6));
    QLocale::setDefault(QLocale::system());
}

void BM_DeleteDeadLinks(benchmark::State &state)
{
    // Nothing is ever written under this folder, so every "gone" path names a missing file and
    // each row is a dead link.
    QTemporaryDir folder;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh store is built off the clock on each pass, because the delete empties it.
        TrackStore store;
        for (int i = 0; i < kDeadRows; ++i)
            store.AppendTrack(store.MediaDB(), Row(i, folder.filePath(QStringLiteral("gone/%1.mp3").arg(i))));
        state.ResumeTiming();
        DeleteDeadLinks(store.MediaDB());
        // Reading the row count keeps the delete's result in use.
        benchmark::DoNotOptimize(store.MediaDB().rowCount());
    }
    state.counters["dead"] = kDeadRows;
}

} // namespace

BENCHMARK(BM_DisplayMediaLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortMediaLibrary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortPlaylist)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteDeadLinks)->Unit(benchmark::kMillisecond);
