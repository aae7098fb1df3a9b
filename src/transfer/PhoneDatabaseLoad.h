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
    // When the database could not be read whole (empty, not a database, cut short, damaged):
    // the warning that names it. The load went on with what the read gave.
    QString damage;
    bool ok() const { return error.isEmpty(); }
};

// Reads the iTunesDB at `path` (drive form, on `phoneDrive`) into the store: playlist names,
// tracklist rows, playlist rows and play counts, then selects the first playlist. Expects the
// tracklist, the deleted list and every playlist slot to be empty (a reset comes first).
// Whatever the file gives, the playlists start with All Music holding every row: a database
// without playlists gets the entry "All music" first. A database that could not be read whole
// loads what was read before the damage, with `damage` set and logged; a file that cannot be
// read at all stops the load with the error (the playlists then hold "All music" alone). A Play
// Counts file that cannot be read stops the load after the tracks and playlists are in place
// (every play count is then "0"). `sink` receives the read's records.
PhoneLoadResult LoadPhoneDatabase(TrackStore &store, Ui &ui, const QString &path, QChar phoneDrive,
                                  const iTunesDB::DatabaseReadSink *sink = nullptr);

// Appends the read playlists to the playlist names and the read tracks to the tracklist
// (without play counts), and points each playlist item at the row of its track. An item whose
// key names no track, and every later item naming a track already in the same playlist, stay
// the placeholder " " until RemoveDeadLinks.
void MoveReadTracks(TrackStore &store);

// Makes the first playlist All Music: the entry "All music" when there is no playlist, with
// every row of the tracklist. With `complete` the first playlist (read from a database that
// was not read whole) gets every row it lacks as well. Expects every slot past the playlists
// to be empty.
void StartWithAllMusic(TrackStore &store, bool complete);

// Deletes every tracklist row whose file or folder is gone (not to the deleted list), then
// removes every playlist item that is not a row number of the tracklist.
void RemoveDeadLinks(TrackStore &store, Ui &ui);
// The same, answering from the folder listings `presence` holds already where it can.
void RemoveDeadLinks(TrackStore &store, Ui &ui, PathPresence &presence);

// The command "Check for dead files": RemoveDeadLinks, then the views are redisplayed.
void CheckForDeadFiles(TrackStore &store, Ui &ui);

// The Play Counts file beside the database at `databasePath`.
QString PlayCountsPath(const QString &databasePath);
