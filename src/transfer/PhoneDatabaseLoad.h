#pragma once

#include "phonedb/DatabaseReader.h"

#include <QString>

class PathPresence;
class TrackStore;
class Ui;

// Bringing the phone's content into the program: its iTunesDB becomes the tracklist with its
// playlists, its Play Counts file the play counts, and tracks whose files are gone leave.
// All of it runs on the user-interface thread and logs through the Ui port.

struct PhoneLoadResult
{
    QString error; // empty when the load went through
    bool ok() const { return error.isEmpty(); }
};

// Reads the iTunesDB at `path` (drive form, on `phoneDrive`) into the store: playlist names,
// tracklist rows, playlist rows and play counts, then selects the first playlist. Expects the
// tracklist, the deleted list and every playlist slot to be empty (a reset comes first).
// A damaged database stops the load after the read, with what the read stored left in
// TempStringHolder; a Play Counts file that cannot be read stops it after the tracks and
// playlists are in place (every play count is then "0"). `sink` receives the read's records.
PhoneLoadResult LoadPhoneDatabase(TrackStore &store, Ui &ui, const QString &path, QChar phoneDrive,
                                  const iTunesDB::DatabaseReadSink *sink = nullptr);

// Appends the read playlists to the playlist names and the read tracks to the tracklist
// (without play counts), and points each playlist item at the row of its track. An item whose
// key names no track, and every later item naming a track already in the same playlist, stay
// the placeholder " " until RemoveDeadLinks.
void MoveReadTracks(TrackStore &store);

// Deletes every tracklist row whose file or folder is gone (not to the deleted list), then
// removes every playlist item that is not a row number of the tracklist.
void RemoveDeadLinks(TrackStore &store, Ui &ui);
// The same, answering from the folder listings `presence` holds already where it can.
void RemoveDeadLinks(TrackStore &store, Ui &ui, PathPresence &presence);

// The command "Check for dead files": RemoveDeadLinks, then the views are redisplayed.
void CheckForDeadFiles(TrackStore &store, Ui &ui);

// The Play Counts file beside the database at `databasePath`.
QString PlayCountsPath(const QString &databasePath);
