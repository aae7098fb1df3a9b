#include "Sorting.h"

#include "FastLower.h"
#include "TrackStore.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace {

using namespace TrackColumn;
using ColumnLists = std::vector<const QStringList *>;

// The value lists of `columns`, looked up once for many keys.
ColumnLists ListsOf(const TrackTable &table, const QStringList &columns)
{
    ColumnLists lists;
    for (const QString &name : columns)
        lists.push_back(&table.column(name));
    return lists;
}

// The tracklist key of an item: the row's values, the first followed by the longer separator,
// then the item itself. An item that names no row (the dead-link check removes such items)
// has empty values and so sorts by the item alone.
QString TracklistKey(const ColumnLists &lists, const QString &item)
{
    bool isNumber = false;
    const int row = item.toInt(&isNumber);
    QString key;
    key.reserve(160);
    for (size_t c = 0; c < lists.size(); ++c) {
        if (isNumber && row >= 0 && row < lists[c]->size())
            key += lists[c]->at(row);
        key += c == 0 ? Sorting::kFirstTracklistSeparator : Sorting::kSeparator;
    }
    key += item;
    return key;
}

// The media library key of a row: its eight values joined by the separator.
QString LibraryKey(const ColumnLists &lists, int row)
{
    QString key;
    key.reserve(160);
    for (size_t c = 0; c < lists.size(); ++c) {
        if (c > 0)
            key += Sorting::kSeparator;
        if (row < lists[c]->size())
            key += lists[c]->at(row);
    }
    return key;
}

// The text case-folded, the sort keys' case.
QString CaseFolded(const QString &text)
{
    return FastLower(text, [](const QString &unicode) { return unicode.toCaseFolded(); });
}

} // namespace

namespace Sorting {

QStringList ColumnOrder(SortOrder order)
{
    switch (order) {
    case SortOrder::Artist:
        return {Artist, Title, Album, Time, Size, FileName, BitRate, UID};
    case SortOrder::Title:
        return {Title, Artist, Album, Time, Size, FileName, BitRate, UID};
    case SortOrder::Album:
        return {Album, Artist, Title, Time, Size, FileName, BitRate, UID};
    case SortOrder::BitRate:
        return {BitRate, Artist, Title, Album, Time, Size, FileName, UID};
    case SortOrder::Size:
        return {Size, Artist, Title, Album, Time, FileName, BitRate, UID};
    case SortOrder::Length:
        return {Time, Artist, Title, Album, Size, FileName, BitRate, UID};
    }
    return {};
}

std::vector<int> SortedPositions(const QStringList &keys)
{
    std::vector<int> positions(size_t(keys.size()));
    std::iota(positions.begin(), positions.end(), 0);

    QCollator collator; // the default locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    collator.setIgnorePunctuation(false);

    if (collator.locale().language() == QLocale::C) {
        // The C locale compares code points, and its collation keys would not ignore letter case.
        QStringList folded;
        folded.reserve(keys.size());
        for (const QString &key : keys)
            folded << CaseFolded(key);
        std::stable_sort(positions.begin(), positions.end(),
                         [&folded](int a, int b) { return folded.at(a) < folded.at(b); });
        return positions;
    }

    // Comparing the texts themselves beats building a collation key per entry: keys that share
    // their beginning (one artist, one album) are compared from where they differ.
    std::stable_sort(positions.begin(), positions.end(),
                     [&](int a, int b) { return collator.compare(keys.at(a), keys.at(b)) < 0; });
    return positions;
}

} // namespace Sorting

void SortPlaylist(TrackStore &store, int slot, SortOrder order)
{
    QStringList &items = store.PlaylistRows(slot);
    if (items.size() < 2)
        return;
    const ColumnLists lists = ListsOf(store.TrackListHolder(), Sorting::ColumnOrder(order));
    QStringList keys;
    keys.reserve(items.size());
    for (const QString &item : std::as_const(items))
        keys << TracklistKey(lists, item);
    QStringList sorted;
    sorted.reserve(items.size());
    for (int position : Sorting::SortedPositions(keys))
        sorted << items.at(position);
    items = std::move(sorted);
}

void SortTracklist(TrackStore &store, SortOrder order, bool allPlaylists)
{
    if (!allPlaylists) {
        const int selected = store.SelectedPlaylist();
        if (selected >= 0 && selected < TrackStore::kSlotCount)
            SortPlaylist(store, selected, order);
        return;
    }
    const int last = std::min<int>(int(store.PlaylistNames().size()), TrackStore::kSlotCount);
    for (int slot = 0; slot < last; ++slot)
        SortPlaylist(store, slot, order);
}

void SortMediaLibrary(TrackTable &library, SortOrder order)
{
    const int rows = library.rowCount();
    if (rows < 2)
        return;
    // Sorting row positions by the key, rather than splitting the sorted keys back into values,
    // keeps every row whole even when a value holds the separator.
    const ColumnLists lists = ListsOf(library, Sorting::ColumnOrder(order));
    QStringList keys;
    keys.reserve(rows);
    for (int row = 0; row < rows; ++row)
        keys << LibraryKey(lists, row);
    library.reorderRows(Sorting::SortedPositions(keys));
}
