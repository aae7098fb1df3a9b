/*
 * Carries out the deleted list's commands on the DeletedHolder table. Restore and Delete first
 * pass the selected lines through RowsOfLines, which drops lines outside the table and repeated
 * lines and gives the rest in ascending order. Restore copies the rows into the tracklist before
 * removing them, then completes All Music.
 */
#include "DeletedTracks.h"

#include "Playlists.h"
#include "TrackStore.h"

#include <algorithm>
#include <vector>

namespace {

using namespace TrackColumn;

// The selected lines that are rows of `table`, ascending, each once.
std::vector<int> RowsOfLines(const TrackTable &table, const QList<int> &lines)
{
    std::vector<int> rows;
    for (int line : lines) {
        if (line >= 0 && line < table.rowCount())
            rows.push_back(line);
    }
    std::sort(rows.begin(), rows.end());
    // std::unique only merges neighbours, which is why the sort comes first. With 5 rows, the
    // lines {3, 1, 3, 9} become {1, 3}.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace

int RestoreDeleted(TrackStore &store, const QList<int> &selectedLines)
{
    TrackTable &deleted = store.DeletedHolder();
    const std::vector<int> rows = RowsOfLines(deleted, selectedLines);
    // With no valid line, neither the tracklist nor All Music is touched.
    if (rows.empty())
        return 0;
    for (int row : rows) {
        std::vector<std::pair<QString, QString>> values;
        // Only these eight columns are carried over, as name and value pairs.
        for (const QString &name : {FileName, Artist, Title, Size, Album, BitRate, Time, UID})
            values.emplace_back(name, deleted.value(name, row));
        store.AppendTrack(store.TrackListHolder(), values); // PlayCounts "0"
    }
    // The rows are removed only after all are copied, because removing inside the loop would shift
    // the indexes that are still to be read.
    deleted.removeRows(rows);
    // Gives the newly appended row numbers their place in All Music.
    RebuildAllMusic(store);
    return int(rows.size());
}

int DeleteDeletedLines(TrackTable &deleted, const QList<int> &selectedLines)
{
    const std::vector<int> rows = RowsOfLines(deleted, selectedLines);
    deleted.removeRows(rows);
    return int(rows.size());
}

void ClearDeleted(TrackTable &deleted)
{
    deleted.clearRows();
}
