#pragma once

#include "TrackTable.h"

#include <QList>
#include <QString>
#include <QStringList>

class TrackStore;
class Ui;

// The commands that edit the track list as the user sees it: line i of the list is item i of the
// selected playlist's slot, and that item is a tracklist row. Lines are read afresh at each step.
// User-interface thread only.
namespace TrackListEditing {

struct RemoveResult
{
    bool cancelled = false;
    // Phone files the user chose to delete that could not be deleted (host paths).
    QStringList undeletedFiles;
    // How many phone files were deleted.
    int deletedFiles = 0;
};

// Removes the selected lines (ascending line numbers). In All Music the tracks leave the
// tracklist: when some of their files are on the phone the user is asked whether to delete
// those files too (Yes: files deleted for good, rows not kept; No: rows kept in the deleted
// list; Cancel: nothing changes). In a playlist only the playlist's items go. Once files are
// deleted from the phone, the log says that its database lists them until the next update, and
// the store remembers it (TrackStore::PhoneDatabaseOutdated).
RemoveResult RemoveSelected(TrackStore &store, const QList<int> &selectedLines, QChar phoneDrive, Ui &ui);

// Exchange the focused line with the one above or below; returns the line that is now focused,
// or -1 when nothing moved.
int MoveUp(TrackStore &store, int focusedLine);
int MoveDown(TrackStore &store, int focusedLine);
// Moves the focused line to `to` (counted after taking it out; -1 or past the end means the
// end). Returns the new focused line, or -1 when nothing moved.
int MoveByDrag(TrackStore &store, int from, int to);

// The tracklist row of a line of the selected slot, or -1 when the line or its item names none.
int RowOfLine(const TrackStore &store, int line);

// Stores one typed tag into the row that carries `shownRow`. Time is stored only once it reads
// as minutes and seconds (m:ss or mm:ss). Returns whether anything was written.
bool StoreTagEdit(TrackStore &store, TrackTable::RowId shownRow, const QString &column, const QString &text);

// The text of a file-name list line: when the last of ".", "\" and ":" is a ".", the text from
// that "." on is not shown.
QString VisibleLineText(const QString &text);

} // namespace TrackListEditing
