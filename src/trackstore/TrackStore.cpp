#include "TrackStore.h"

#include <algorithm>

namespace {

using namespace TrackColumn;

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
    const bool namesPlayCounts = std::any_of(values.begin(), values.end(), [](const auto &pair) {
        return pair.first.compare(PlayCounts, Qt::CaseInsensitive) == 0;
    });
    if (!namesPlayCounts)
        values.emplace_back(PlayCounts, QStringLiteral("0"));
    return table.appendRow(values);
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
