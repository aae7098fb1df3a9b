/*
 * Keeps the tracklist and the slots of row numbers in step. AppendTrack fills in the tracklist's
 * play count. DeleteTrack and DeleteTracks remove tracklist rows, may copy their values to the
 * deleted list, and renumber every slot so items keep naming the same tracks. ApplyRowEdit finds a
 * worker's row by identity, not by number, because rows may have moved since the worker started.
 */
#include "TrackStore.h"

#include <algorithm>
#include <optional>

namespace {

using namespace TrackColumn;

// Track columns, in the order appendRow fills them by position; the constructor adds Rating and
// Playlists as list columns outside the rows.
const QStringList kTrackListColumns = {Artist, Title, Album, Time, Size, FileName, BitRate, UID, PlayCounts};
const QStringList kTempColumns = {Artist, Title, Album, Time, Size, FileName, BitRate, UID};
const QStringList kLibraryColumns = {Artist, Title, Album, Time, Size, FileName, BitRate, UID};

// Values kept in the deleted list when a track is removed.
const QStringList kDeletedValues = {Artist, Album, Title, Size, FileName, BitRate, Time, UID};

} // namespace

TrackStore::TrackStore()
    : trackList_(kTrackListColumns, {Rating})
    , temp_(kTempColumns, {Playlists})
    , media_(kLibraryColumns)
    , deleted_(kLibraryColumns)
{
}

TrackTable::RowId TrackStore::AppendTrack(TrackTable &table,
                                          const std::vector<std::pair<QString, QString>> &namedValues)
{
    if (&table != &trackList_)
        return table.appendRow(namedValues);
    auto values = namedValues;
    // Names match with case ignored, so a value the caller gave under "playcounts" is kept.
    const bool namesPlayCounts = std::any_of(values.begin(), values.end(), [](const auto &pair) {
        return pair.first.compare(PlayCounts, Qt::CaseInsensitive) == 0;
    });
    if (!namesPlayCounts)
        values.emplace_back(PlayCounts, QStringLiteral("0"));
    return table.appendRow(values);
}

bool TrackStore::ApplyRowEdit(const RowEdit &edit)
{
    const int row = trackList_.rowOfId(edit.id);
    if (row < 0)
        return false;
    switch (edit.kind) {
    case RowEdit::Kind::Repoint:
        trackList_.setValue(FileName, row, edit.fileName);
        // Repoint and Converted return false: the row stays and only its values change.
        return false;
    case RowEdit::Kind::Converted:
        trackList_.setValue(FileName, row, edit.fileName);
        trackList_.setValue(Size, row, edit.size);
        trackList_.setValue(BitRate, row, edit.bitRate);
        return false;
    case RowEdit::Kind::MoveToDeleted:
        DeleteTrack(row, true);
        return true;
    }
    return false;
}

void TrackStore::DeleteTrack(int row, bool keepAsDeleted)
{
    if (keepAsDeleted) {
        std::vector<std::pair<QString, QString>> kept;
        for (const QString &name : kDeletedValues)
            kept.emplace_back(name, trackList_.value(name, row));
        deleted_.appendRow(kept);
    }

    trackList_.removeRow(row);

    for (QStringList &slot : slots_) {
        // Matching items go first, walking backwards so a removal skips nothing; then greater
        // items drop by one: deleting row 4 turns "2", "4", "7" into "2", "6".
        for (qsizetype i = slot.size() - 1; i >= 0; --i) {
            bool ok = false;
            if (slot.at(i).toInt(&ok) == row && ok)
                slot.removeAt(i);
        }
        for (QString &item : slot) {
            bool ok = false;
            const int value = item.toInt(&ok);
            if (ok && value > row)
                item = QString::number(value - 1);
        }
    }
}

void TrackStore::DeleteTracks(std::vector<int> rows, bool keepAsDeleted)
{
    // Sorted and unique, as removeRows and the renumbering below require.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty())
        return;

    if (keepAsDeleted) {
        // Deleting from the last row to the first keeps them in that order.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            std::vector<std::pair<QString, QString>> kept;
            for (const QString &name : kDeletedValues)
                kept.emplace_back(name, trackList_.value(name, *it));
            deleted_.appendRow(kept);
        }
    }

    // Taken before removeRows, since newRow is indexed by old row numbers.
    const int oldRows = trackList_.rowCount();
    trackList_.removeRows(rows);

    // After the deletions one by one, an item equal to a deleted row is gone and every other
    // item has dropped by the number of deleted rows below it. Each row's new number is worked
    // out once, and its text made once and shared by every slot that lists it.
    std::vector<int> newRow(size_t(std::max(oldRows, 0)), 0);
    // With 5 old rows and rows {1, 3}, newRow becomes [0, -1, 1, -1, 2]; below counts the deleted
    // rows passed so far.
    for (int row = 0, below = 0; row < oldRows; ++row) {
        const bool deleted = size_t(below) < rows.size() && rows[size_t(below)] == row;
        newRow[size_t(row)] = deleted ? -1 : row - below;
        below += deleted ? 1 : 0;
    }
    std::vector<QString> newRowTexts(newRow.size());
    const auto renumbered = [&](int value) -> std::optional<int> {
        if (value >= 0 && value < oldRows) {
            const int row = newRow[size_t(value)];
            return row < 0 ? std::nullopt : std::optional<int>(row);
        }
        // Items beyond the table are renumbered as well, by the deleted rows below them.
        const auto below = std::lower_bound(rows.begin(), rows.end(), value);
        return value - int(below - rows.begin());
    };
    for (QStringList &slot : slots_) {
        QStringList kept;
        kept.reserve(slot.size());
        for (const QString &item : std::as_const(slot)) {
            bool ok = false;
            const int value = item.toInt(&ok);
            if (!ok) {
                kept.append(item);
                continue;
            }
            const std::optional<int> row = renumbered(value);
            if (!row)
                continue;
            // An unchanged item keeps its own text, as DeleteTrack leaves it.
            if (*row == value) {
                kept.append(item);
            } else if (value < oldRows) {
                QString &text = newRowTexts[size_t(value)];
                // isNull marks a cache entry not yet made.
                if (text.isNull())
                    text = QString::number(*row);
                kept.append(text);
            } else {
                kept.append(QString::number(*row));
            }
        }
        slot = std::move(kept);
    }
}
