#pragma once

#include <QString>

class TrackStore;
class TrackTable;

// The values a music file gives its new row; the row builders of MP3 and AAC files fill it and
// append it with AppendTrackRow.
struct TrackRow
{
    QString artist;
    QString title;
    QString album;
    qint64 seconds = 0; // play time in whole seconds
    qint64 size = 0;    // file size in bytes
    qint64 bitRate = 0; // kbit/s
    // Artist, title and album all came from the file's tags, none of them empty; false when any
    // came from the file-name rule. Only such tags can tell that a file is a track already on the
    // phone (PhoneTracks).
    bool fromTags = false;
};

// Whether a row's three tags are all there: what a row builder that took them from a file's
// tags sets as TrackRow::fromTags.
inline bool HasAllTags(const TrackRow &row)
{
    return !row.artist.isEmpty() && !row.title.isEmpty() && !row.album.isEmpty();
}

// A play time as the Time column writes it: minutes ":" seconds without leading zeros (185 -> "3:5").
QString PlayTimeText(qint64 seconds);

// Appends `row` for the file `path` to `table` (the tracklist or the media library of `store`):
// UID is the new row's number, and the tracklist's PlayCounts "0". The row is appended whole.
void AppendTrackRow(TrackStore &store, TrackTable &table, const QString &path, const TrackRow &row);
