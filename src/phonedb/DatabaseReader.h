#pragma once

#include <optional>

#include <QByteArrayView>
#include <QString>

#include <functional>

class TrackStore;

// The reader of the phone's iTunesDB.
//
// It does not walk the record tree by lengths: it looks at every byte position of the file in
// order, and wherever one of the eight reversed tags stands it reads that record's fields at
// fixed offsets from there. What it finds therefore depends on the order of the records:
//   "dbhm" mhbd  nothing
//   "dshm" mhsd  stores the pending track; counts the sections
//   "tlhm" mhlt  sets the in-track-list flag
//   "tihm" mhit  stores the pending track; starts a new one: string count (byte 15), key (be32 16),
//                size (be32 36), play time in ms (be32 40), bit rate (be32 56)
//   "dohm" mhod  type (byte 15) below 15 is a string: length be16 30, encoding byte 32
//                (1 UTF-8, 0 UTF-16), text from 40. In a track it fills the pending title (1),
//                location (2), album (3) or artist (4); outside the track list a title (1)
//                after the first mhyp is a playlist name, up to the third mhsd
//   "plhm" mhlp  clears the in-track-list flag
//   "pyhm" mhyp  sets the in-playlists flag
//   "pihm" mhip  appends the key of its track ID (be32 24) to the last playlist name's items
// A pending track is stored when the next mhit or mhsd is met, so the builder's last track is
// stored at the header of the first playlist section, and the second playlist copy (the third
// section) is only described. The text of a string that was recognised is not searched for tags.
// The file is read in large blocks into one buffer (or whole, when the diagnostic sink keeps
// it); apart from those texts, every position is examined in order.
namespace iTunesDB {

// One position of the file whose four bytes end in "hm", as the diagnostic view shows it.
struct RecordView
{
    qint64 position = 0;
    // The file's bytes from `position` on (not always to the end of the file: the reader holds
    // a window of it). For the eight known tags they cover every field that the record's
    // description reads, texts included, unless the record runs past the end of the file; for
    // other tags at least the four tag bytes.
    QByteArrayView bytes;
    // The number of bytes from `position` to the end of the file.
    qint64 available = 0;
};

// Receives what a read finds, for the diagnostic view. Every member may be empty.
struct DatabaseReadSink
{
    // When set, the read takes the whole file into memory, hands it over here (the receiver
    // may keep it; it is shared, not copied) and scans those bytes. Called before `started`.
    std::function<void(const QByteArray &bytes)> contents;
    // The file is open and a new read begins.
    std::function<void(const QString &path)> started;
    // One call per position whose four bytes end in "hm", in file order, after the position
    // was handled; also for a record that runs past the end of the file, just before the read
    // stops there. The view is valid only during the call.
    std::function<void(const RecordView &record)> record;
    // The read reached the end of the file.
    std::function<void(qint64 fileSize)> finished;
    // The read that `started` announced stopped with `error` (instead of `finished`).
    std::function<void(const QString &error)> stopped;
};

struct DatabaseReadResult
{
    QString error;             // empty when the whole file was read
    qint64 errorPosition = -1; // the byte position of the damaged record, when there is one
    // Whether the error is in the file's content (a record past the end, a file cut short)
    // rather than in reading it: what was stored before the damage is all the file gives.
    bool damaged = false;
    qint64 fileSize = 0;
    int droppedPlaylists = 0; // playlist names beyond the 101 the program holds
    // Whether the file held a database header or any record at all; an empty file, or one of
    // zeros, holds none (a valid database without tracks does).
    bool holdsDatabase = false;
    bool ok() const { return error.isEmpty(); }
    // Whether the file read to its end as a database: not damaged, not empty, not other bytes.
    bool whole() const { return ok() && holdsDatabase; }
};

// Reads the database at `path` (a program path: drive form or host path) into the store:
// the tracks into TempStringHolder, the playlist names into its Playlists list and the keys
// of each playlist's items into DbPlaylistItems. Locations are put on `phoneDrive`. A track
// whose location is already in the tracklist is not stored. A file that cannot be read, or a
// record whose fields run past the end, stops the read with an error; what was stored up to
// there stays. User-interface thread (it works on the store).
DatabaseReadResult ReadDatabase(const QString &path, TrackStore &store, QChar phoneDrive,
                                const DatabaseReadSink *sink = nullptr);

// The same read over bytes already in memory; `name` stands for the file in messages.
DatabaseReadResult ReadDatabaseBytes(QByteArrayView bytes, const QString &name, TrackStore &store, QChar phoneDrive,
                                     const DatabaseReadSink *sink = nullptr);

// A track or item key: the identifier in decimal, without leading zeros.
QString TrackKey(quint32 id);
// The identifier of a key TrackKey made; nothing for any other text.
std::optional<quint32> TrackKeyId(QStringView key);

// Whether `path` is already in the tracklist's FileName column (letter case ignored).
bool IsInTracklist(const TrackStore &store, const QString &path);

// The text of a UTF-16 string: big-endian unless it starts with a byte-order mark or its zero
// bytes stand mostly at odd positions (little-endian Latin text). An odd last byte is ignored.
QString DecodeUtf16Text(QByteArrayView bytes);

} // namespace iTunesDB
