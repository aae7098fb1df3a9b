#pragma once

#include "phonedb/ThreadBuildDB.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

class TrackStore;

// The steps around the database build that keep the card safe during an update run: only rows
// whose files landed on the card go into the database, the old database is kept as
// "iTunesDB.bak", the new one is read back and compared with what was meant, and the old
// "Play Counts" file is set aside when its counts would land on the wrong tracks.
// User-interface thread (they read and write small files on the card).
namespace UpdateDatabase {

// Takes the rows that are not on the phone out of the job's tracks, drops their playlist items
// and renumbers the others. Returns the file names of the rows taken out, in row order.
QStringList KeepLandedRows(BuildDbJob &job);

// The bytes the card must keep free for the new database: twice its size (the new file is
// written beside the old one and its backup), estimated from the tracklist.
qint64 ReservedBytes(const TrackStore &store, QChar phoneDrive, const QString &uploadPath);

// "...\iTunesDB.bak" and "...\Play Counts.bak" beside the database of the drive (drive form).
QString BackupPath(QChar phoneDrive);
QString PlayCountsBackupPath(QChar phoneDrive);

// The track locations of the database file at `path`, in database order; empty when it cannot
// be read (or holds no track). `damaged`, when given, tells whether the file is there but could
// not be read whole (empty, not a database, cut short, damaged or unreadable).
QStringList DatabaseLocations(const QString &path, QChar phoneDrive, bool *damaged = nullptr);

// Copies the drive's database to iTunesDB.bak (one generation; an older .bak is replaced).
// True when there was nothing to keep. False with `error` when it could not be kept.
bool KeepBackup(QChar phoneDrive, QString *error);

// The name of the n-th kept damaged database beside the drive's database (drive form):
// "iTunesDB.damaged" for n = 1, then "iTunesDB.damaged-2", "iTunesDB.damaged-3", ...
QString DamagedCopyPath(QChar phoneDrive, int n);
// Copies the drive's database to the first DamagedCopyPath that no file takes, never over
// another file, so that every damaged database ever replaced stays. True with the copy's path
// in `kept` (drive form; empty when there was no database). False with `error` when it could
// not be kept.
bool KeepDamaged(QChar phoneDrive, QString *kept, QString *error);
// Puts iTunesDB.bak back in place of the database.
bool RestoreBackup(QChar phoneDrive, QString *error);

// Reads the drive's database back and compares it with `job`: the track count, every track's
// location, the playlist names and their item counts. Empty when they agree; otherwise what
// differs.
QString CheckWritten(const BuildDbJob &job);

// The locations the database of `job` holds, in order.
QStringList JobLocations(const BuildDbJob &job);

// Whether play counts written for `oldLocations` still belong to the same tracks in
// `newLocations`: every old track is at its old position (tracks only appended).
bool PlayCountsStillValid(const QStringList &oldLocations, const QStringList &newLocations);

// Renames "Play Counts" to "Play Counts.bak" (an older .bak is replaced). Nothing when there is
// no such file; Done when it was moved; Failed, with the reason, when it could not be moved.
std::optional<WorkerOutcome> SetPlayCountsAside(QChar phoneDrive);

} // namespace UpdateDatabase
