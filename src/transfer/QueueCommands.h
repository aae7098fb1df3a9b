#pragma once

#include "ThreadCopy.h"
#include "UploadSettings.h"
#include "trackstore/TrackTable.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class TrackStore;
class Ui;

// The "Queue" menu's commands: a queue file made from the selected playlist's files that are
// not on the phone, and the processing of a queue file, which prepares the tracklist for the
// update run that follows it. Both run on the user-interface thread through the Ui port.
//
// Processing deletes no file itself: the rows of the phone's files that go (DeleteAll, or
// files played since an earlier processing) leave the tracklist, and their files are deleted
// by DeletePlayedFiles once the update run has written the new database. Files off the phone
// are never deleted.
namespace QueueCommands {

// A phone file whose row the processing removed, with the row's values, for when the file
// cannot be deleted after all.
struct RemovedFile
{
    QString path;
    std::vector<std::pair<QString, QString>> row;
};

// A queued file the processing added to the tracklist: its FILES key and its row.
struct AddedFile
{
    QString key;
    TrackTable::RowId id = 0;
};

struct Processed
{
    // The queue was processed and saved; the update run comes next.
    bool runUpdate = false;
    QString queuePath;
    QChar phoneDrive;
    // The files added this time, whose places FinishQueue records.
    std::vector<AddedFile> added;
    // The files to delete once the update run has written the new database.
    std::vector<RemovedFile> toDelete;
};

// "Create queue from current playlist...": asks for the file (".brq" added to a name without
// extension; an existing file is updated), the two questions, then writes the selected
// playlist's files that are not on `phoneDrive` and shows "queue_created". A path that a
// queue file cannot hold is left out and named. False when cancelled or nothing was written.
bool CreateQueue(TrackStore &store, Ui &ui, QChar phoneDrive, const QString &dialogCaption);

// "Open and process queue...": asks for the file, then shows what the processing will do (with
// DeleteAll, delete every track from the phone first; add the files to the queue's playlist)
// above the list of its files, with OK and Cancel (Cancel changes nothing); removes the rows
// DeleteAll or the played files call for (a played file is the row at the card path that the
// queue file's PLACED section records for its key; a key without a record, from a queue file
// written before records were kept, removes nothing and is named in the log); selects or
// creates the playlist; adds the queued files not yet in the tracklist by their extension until
// the card would be full (a file the phone holds already, by PhoneTracks, puts the phone's row
// into the playlist instead and gets an empty record) (the space the update run checks for: what it writes and room for
// the new database, by `freeBytes`); completes All Music when AddToTrackList says so; refreshes the views and saves the
// queue file. `settings` is the snapshot the update run will get (its drive, upload folder, AutoEncode, MaxBitrate and
// AAC information program are used here). A file that cannot be read, an empty queue, no card, or no room for its
// playlist change nothing.
Processed ProcessQueue(TrackStore &store, Ui &ui, const UploadSettings &settings, const DriveSpaceSource &freeBytes,
                       const QString &dialogCaption);

// After the update run has written the new database: deletes the removed rows' files, except
// one that a tracklist row names again. A file that cannot be deleted is named in the log and
// its row comes back to the tracklist. Returns the paths of those that came back.
QStringList DeletePlayedFiles(TrackStore &store, Ui &ui, const std::vector<RemovedFile> &files);

// When the update run that followed the processing has ended (`written`: it ended done and
// wrote the new database), or did not start: with `written`, deletes the removed rows' files
// (DeletePlayedFiles) and empties the records of those files in the queue file; records in
// PLACED where each added file landed on the card; sets every added file that did not reach the
// card (the run was refused, aborted or failed, the file failed or did not fit) back to 1, so
// that the next processing queues it again. Saves the queue file.
void FinishQueue(TrackStore &store, Ui &ui, const Processed &processed, bool written);

} // namespace QueueCommands
