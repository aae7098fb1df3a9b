/*
 * Reads, keeps, restores and checks the card's database files around the build. KeepLandedRows
 * trims the job before the build. DatabaseLocations, KeepDamaged and KeepBackup run before the old
 * file is replaced. CheckWritten, RestoreBackup, PlayCountsStillValid and SetPlayCountsAside run
 * after it. Reads go through iTunesDB::ReadDatabase into a scratch TrackStore, so the real store
 * is never touched. Paths are built in drive form and turned into host paths with HostPath only
 * where a file is opened, removed or renamed.
 */
#include "UpdateDatabase.h"

#include "i18n/MessageTexts.h"
#include "phonedb/DatabaseReader.h"
#include "phonedb/iTunesDB.h"
#include "platform/AtomicFile.h"
#include "platform/DriveTable.h"
#include "platform/FileCopy.h"
#include "platform/FilePaths.h"
#include "trackstore/TrackStore.h"
#include "transfer/PhoneDatabaseLoad.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace UpdateDatabase {

namespace {

// More damaged copies than any card gathers; past them the update stops rather than overwrite one.
constexpr int kMaxDamagedCopies = 9999;

// On an open failure the reason goes to `error` when one is given, and `bytes` is left as it was.
bool ReadWhole(const QString &host, QByteArray *bytes, QString *error)
{
    QFile file(host);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = MsgWith(u"cannot_read", {host, file.errorString()});
        return false;
    }
    *bytes = file.readAll();
    return true;
}

// Reads the card's iTunesDB into `bytes`, its host path into `host`; `host` comes back empty when
// there is no database to keep. False, with the reason in `error`, when it is there but unreadable.
bool ReadCardDatabase(QChar phoneDrive, QString *host, QByteArray *bytes, QString *error)
{
    *host = HostPath(DatabasePath(phoneDrive));
    // An empty host path or a path that is no regular file counts as no database. That is success
    // with `host` cleared, not an error.
    if (host->isEmpty() || !QFileInfo(*host).isFile()) {
        host->clear();
        return true;
    }
    return ReadWhole(*host, bytes, error);
}

} // namespace

// Rows are walked in ascending order, so `rows` comes out sorted, which the binary search below
// relies on.
QStringList KeepLandedRows(BuildDbJob &job)
{
    QStringList leftOut;
    std::vector<int> rows;
    const int count = job.tracks.rowCount();
    for (int row = 0; row < count; ++row) {
        const QString fileName = job.tracks.value(TrackColumn::FileName, row);
        if (!FilePaths::IsOnDrive(fileName, job.phoneDrive)) {
            rows.push_back(row);
            leftOut << fileName;
        }
    }
    if (rows.empty())
        return leftOut;
    job.tracks.removeRows(rows);
    // Items naming a removed row go; the others drop by the number of removed rows below them.
    for (QStringList &slot : job.playlistRows) {
        QStringList kept;
        kept.reserve(slot.size());
        for (const QString &item : slot) {
            bool ok = false;
            const int value = item.toInt(&ok);
            // Items that are not numbers are kept as they are.
            if (!ok) {
                kept << item;
                continue;
            }
            // Example with removed rows {2, 5}: item 7 finds no bound, two rows lie below it, and
            // it becomes 5. Item 5 is found and dropped. Item 4 finds 5 at index 1 and becomes 3.
            const auto below = std::lower_bound(rows.begin(), rows.end(), value);
            if (below != rows.end() && *below == value)
                continue;
            kept << QString::number(value - int(below - rows.begin()));
        }
        slot = kept;
    }
    return leftOut;
}

// Builds the whole database in memory only to learn its size; when that build fails, 1500 bytes
// per track is the estimate. Example: 1000 tracks and a 400000-byte build give slack 256000 +
// 65536 = 321536, and 2 × 721536 = 1443072 bytes.
qint64 ReservedBytes(const TrackStore &store, QChar phoneDrive, const QString &uploadPath)
{
    const iTunesDB::BuildResult built = iTunesDB::BuildDatabase(store, phoneDrive, uploadPath);
    // Renamed files may get longer names than the ones the estimate re-points.
    const qint64 slack = 256 * qint64(store.TrackCount()) + 65536;
    const qint64 size = built.ok() ? built.bytes.size() : 1500 * qint64(store.TrackCount());
    return 2 * (size + slack);
}

QString BackupPath(QChar phoneDrive)
{
    return DatabasePath(phoneDrive) + QStringLiteral(".bak");
}

QString PlayCountsBackupPath(QChar phoneDrive)
{
    return PlayCountsPath(DatabasePath(phoneDrive)) + QStringLiteral(".bak");
}

// A missing file returns empty with `damaged` false; only a file that is there but not read whole
// sets it.
QStringList DatabaseLocations(const QString &path, QChar phoneDrive, bool *damaged)
{
    if (damaged)
        *damaged = false;
    if (!QFileInfo(HostPath(path)).isFile())
        return {};
    TrackStore scratch;
    const iTunesDB::DatabaseReadResult read = iTunesDB::ReadDatabase(path, scratch, phoneDrive);
    if (damaged)
        *damaged = !read.whole();
    return scratch.TempStringHolder().column(TrackColumn::FileName);
}

// The bytes are read into memory first and written whole, so an older .bak is replaced only by a
// complete copy.
bool KeepBackup(QChar phoneDrive, QString *error)
{
    QString database;
    QByteArray bytes;
    if (!ReadCardDatabase(phoneDrive, &database, &bytes, error))
        return false;
    if (database.isEmpty())
        return true;
    return AtomicFile::Write(HostPath(BackupPath(phoneDrive)), bytes, error, FullDrive::Medium::Card);
}

// Any n of 1 or less gives the plain ".damaged" name; n = 3 gives ".damaged-3".
QString DamagedCopyPath(QChar phoneDrive, int n)
{
    const QString first = DatabasePath(phoneDrive) + QStringLiteral(".damaged");
    return n <= 1 ? first : first + u'-' + QString::number(n);
}

bool KeepDamaged(QChar phoneDrive, QString *kept, QString *error)
{
    kept->clear();
    QString database;
    QByteArray bytes;
    if (!ReadCardDatabase(phoneDrive, &database, &bytes, error))
        return false;
    if (database.isEmpty())
        return true;

    // The copy is written whole under a name of its own, then renamed to the first free name: a
    // rename never replaces a file, so an earlier copy stays as it is.
    const QString temporary = database + QStringLiteral(".damaged") + FileCopy::kTemporarySuffix;
    // A temporary left by an earlier try is removed first, since NewOnly refuses to open over an
    // existing file.
    QFile::remove(temporary);
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size() ||
        !AtomicFile::Flush(file)) {
        *error = MsgWith(u"cannot_write", {temporary, file.errorString()});
        file.close();
        QFile::remove(temporary);
        return false;
    }
    file.close();
    // Existing names, including symbolic links whose target is gone, are skipped. When all
    // kMaxDamagedCopies names are taken, the temporary is removed and the call fails.
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        const QString target = DamagedCopyPath(phoneDrive, n);
        const QFileInfo host(HostPath(target));
        if (host.exists() || host.isSymLink())
            continue;
        if (QFile::rename(temporary, host.filePath())) {
            AtomicFile::SyncFolderOf(host.filePath());
            *kept = target;
            return true;
        }
        // Another name may have appeared meanwhile; anything else is a failure.
        if (!QFileInfo::exists(host.filePath())) {
            *error = MsgWith(u"cannot_rename", temporary);
            QFile::remove(temporary);
            return false;
        }
    }
    QFile::remove(temporary);
    *error = MsgWith(u"cannot_rename", temporary);
    return false;
}

// With no backup, the database is removed and the call returns true whatever the removal reports.
bool RestoreBackup(QChar phoneDrive, QString *error)
{
    const QString backup = HostPath(BackupPath(phoneDrive));
    QByteArray bytes;
    if (backup.isEmpty() || !QFileInfo(backup).isFile()) {
        // There was no database before this run: the new one goes.
        QFile::remove(HostPath(DatabasePath(phoneDrive)));
        return true;
    }
    if (!ReadWhole(backup, &bytes, error))
        return false;
    return AtomicFile::Write(HostPath(DatabasePath(phoneDrive)), bytes, error, FullDrive::Medium::Card);
}

// Rows keep job.tracks order, which CheckWritten compares position by position.
QStringList JobLocations(const BuildDbJob &job)
{
    QStringList locations;
    const int count = job.tracks.rowCount();
    locations.reserve(count);
    for (int row = 0; row < count; ++row)
        locations << iTunesDB::PhoneLocation(job.tracks.value(TrackColumn::FileName, row), job.phoneDrive,
                                             job.uploadPath);
    return locations;
}

// Stops at the first difference, in this order: read error, track count, each location (case
// ignored), playlist names, then item counts. A reordered track list counts as a difference.
QString CheckWritten(const BuildDbJob &job)
{
    TrackStore scratch;
    const iTunesDB::DatabaseReadResult read =
        iTunesDB::ReadDatabase(DatabasePath(job.phoneDrive), scratch, job.phoneDrive);
    if (!read.ok())
        return read.error;
    const TrackTable &found = scratch.TempStringHolder();
    const QStringList expected = JobLocations(job);
    if (found.rowCount() != expected.size())
        return MsgCount(u"readback_tracks", found.rowCount(),
                        {QString::number(found.rowCount()), QString::number(expected.size())});
    const QStringList &locations = found.column(TrackColumn::FileName);
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (locations.at(i).compare(expected.at(i), Qt::CaseInsensitive) != 0)
            return MsgWith(u"readback_track_path", {QString::number(i + 1), locations.at(i), expected.at(i)});
    }
    const QStringList &names = found.column(TrackColumn::Playlists);
    // Names must match exactly, in case and in order.
    if (names != job.playlistNames)
        return MsgWith(u"readback_playlists",
                       {names.join(QStringLiteral(", ")), job.playlistNames.join(QStringLiteral(", "))});
    for (qsizetype i = 0; i < names.size(); ++i) {
        const qsizetype items = scratch.DbPlaylistItems(int(i)).size();
        const qsizetype meant = job.playlistRows.at(size_t(i)).size();
        if (items != meant)
            return MsgCount(u"readback_items", items, {names.at(i), QString::number(items), QString::number(meant)});
    }
    return {};
}

// Example: old {a, b} and new {A, b, c} still hold, since case is ignored and c is only appended.
// New {b, a, c} or {a} do not. An empty old list always holds.
bool PlayCountsStillValid(const QStringList &oldLocations, const QStringList &newLocations)
{
    if (newLocations.size() < oldLocations.size())
        return false;
    for (qsizetype i = 0; i < oldLocations.size(); ++i) {
        if (oldLocations.at(i).compare(newLocations.at(i), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

std::optional<WorkerOutcome> SetPlayCountsAside(QChar phoneDrive)
{
    const QString counts = HostPath(PlayCountsPath(DatabasePath(phoneDrive)));
    if (counts.isEmpty() || !QFileInfo(counts).isFile())
        return std::nullopt;
    const QString backup = HostPath(PlayCountsBackupPath(phoneDrive));
    // QFile::rename does not replace an existing file, so the older backup is removed first.
    QFile::remove(backup);
    if (!QFile::rename(counts, backup))
        return WorkerOutcome::Failed(MsgWith(u"cannot_rename", counts));
    return WorkerOutcome::Done();
}

} // namespace UpdateDatabase
