/*
 * Removes library rows whose FileName names nothing. The search checks all names in one presence
 * pass across the ideal thread count, and the removal matches rows by identity instead of by
 * position, so the two can run at different times.
 */
#include "MediaLibrary.h"

#include "TrackTable.h"
#include "platform/PathPresence.h"

#include <QThread>

#include <unordered_set>
#include <vector>

std::vector<TrackTable::RowId> FindDeadLinks(const TrackTable &library)
{
    const QStringList &files = library.column(TrackColumn::FileName);
    // One listing per folder rather than one status call per row.
    PathPresence presence;
    const std::vector<bool> present = presence.existAll(files, QThread::idealThreadCount());
    std::vector<TrackTable::RowId> dead;
    // present[i] belongs to entry i of the FileName column, which is row i, so the row index maps
    // to its identity.
    for (size_t row = 0; row < present.size(); ++row) {
        if (!present[row])
            dead.push_back(library.rowId(int(row)));
    }
    return dead;
}

int RemoveRowsById(TrackTable &library, const std::vector<TrackTable::RowId> &ids)
{
    // With the set, matching takes a single pass over the rows. Identities that are no longer in
    // the table match no row and are ignored.
    const std::unordered_set<TrackTable::RowId> gone(ids.cbegin(), ids.cend());
    std::vector<int> rows;
    const int count = library.rowCount();
    for (int row = 0; row < count; ++row) {
        if (gone.count(library.rowId(row)))
            rows.push_back(row);
    }
    // The rows are collected in ascending order, so the remaining rows keep their order.
    library.removeRows(rows);
    return int(rows.size());
}

int DeleteDeadLinks(TrackTable &library)
{
    return RemoveRowsById(library, FindDeadLinks(library));
}

void ClearMediaLibrary(TrackTable &library)
{
    library.clearRows();
}
