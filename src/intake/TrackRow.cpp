/*
 * Turns a TrackRow into the column values of a new table row, with the play time written as
 * minutes and seconds.
 */
#include "TrackRow.h"

#include "trackstore/TrackStore.h"

QString PlayTimeText(qint64 seconds)
{
    // A negative time counts as zero, so an unknown length shows as "0:0" rather than a negative
    // text.
    const qint64 s = seconds < 0 ? 0 : seconds;
    return QString::number(s / 60) + u':' + QString::number(s % 60);
}

void AppendTrackRow(TrackStore &store, TrackTable &table, const QString &path, const TrackRow &row)
{
    using namespace TrackColumn;
    store.AppendTrack(table, {{Artist, row.artist},
                              {Title, row.title},
                              {Album, row.album},
                              {Time, PlayTimeText(row.seconds)},
                              {Size, QString::number(row.size)},
                              {FileName, path},
                              {BitRate, QString::number(row.bitRate)},
                              {UID, QString::number(table.rowCount())}});
}
