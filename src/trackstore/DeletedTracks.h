#pragma once

#include <QList>

class TrackStore;
class TrackTable;

// The commands of the deleted list: the DeletedHolder table of tracks that left the tracklist
// while their files stayed. Line i of the list is row i. The caller refreshes the views
// afterwards. User-interface thread.

// "Restore" (and lines of the deleted list dropped onto the track list): appends the rows of
// the selected lines to the tracklist, in list order, each with its UID and play count 0; takes
// them out of the deleted list and completes All Music. The tracks go into All Music only,
// whichever playlist is selected, and are not checked against the tracklist. Lines outside the
// list are ignored. Returns the number of tracks restored.
int RestoreDeleted(TrackStore &store, const QList<int> &selectedLines);

// "Delete": removes the selected lines' rows from the deleted list; no file is touched.
// Returns the number of rows removed.
int DeleteDeletedLines(TrackTable &deleted, const QList<int> &selectedLines);

// "Clear": empties the deleted list; no file is touched.
void ClearDeleted(TrackTable &deleted);
