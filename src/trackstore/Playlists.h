#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TrackStore;
class Ui;

// The playlists over the tracklist: the names (entry 0 is All Music) with the selected entry,
// and slot k of PlaylistRows holding the row numbers of entry k. These are the operations and
// commands on them; the window's menus and list box only call them. User-interface thread.

// Completes All Music: every item of every other slot, in slot and item order, then every row
// that is still missing in ascending order, each appended to slot 0 unless it is already there
// (compared as text). Slot 0's existing order stays.
void RebuildAllMusic(TrackStore &store);
// All Music as RebuildAllMusic would leave it, without changing the store (a run that reads rows
// while an add command has appended them but not yet completed All Music).
QStringList CompletedAllMusic(const TrackStore &store);

// Appends `rowText` to slot `slot` unless the slot already holds an equal item.
void AddToPlaylist(TrackStore &store, const QString &rowText, int slot);

// After a row was appended to the tracklist: puts it into the selected playlist as well when
// that is not All Music (All Music is completed later by RebuildAllMusic).
void AppendToSelectedPlaylist(TrackStore &store);

// The state at start-up and after a reset: every slot empty, the single entry "All music"
// (as the current language says it), selected.
void ResetPlaylists(TrackStore &store);

// "New playlist...": asks for a name and appends it as the last entry with an empty slot.
// Refused with a message when All Music and 100 playlists exist. False when nothing changed.
bool NewPlaylist(TrackStore &store, Ui &ui);

// "Rename playlist...": asks for a new name for the selected entry, All Music included.
// Both refuse a name that is blank after trimming: a message, then the question again with the
// typed text, until a name or Cancel.
bool RenamePlaylist(TrackStore &store, Ui &ui);

// "Delete playlist": removes the selected entry unless it is All Music; the slots after it move
// down by one (slot 100 keeps its items). Then All Music is selected and the views redisplayed.
void DeletePlaylist(TrackStore &store, Ui &ui);

// "Clear playlists": empties every slot and leaves the single entry "All Music", selected.
void ClearPlaylists(TrackStore &store, Ui &ui);

// Clicking an entry: selects it and redisplays the views.
void SelectPlaylist(TrackStore &store, Ui &ui, int entry);

// The captions of the "Copy to playlist" submenu: the names of entries 1 to the last, in order.
// Item i of the submenu stands for entry i + 1.
QStringList CopyToPlaylistMenu(const TrackStore &store);

// "Copy to playlist" and a drop onto the playlist list: adds the items of the selected playlist
// at `lines` (lines of the track list, taken from the first to the last) to entry `target` with
// AddToPlaylist. Nothing happens when the target is All Music or no entry. The target is an
// entry index, so two playlists with the same name are told apart.
void CopyToPlaylist(TrackStore &store, int target, QList<int> lines);

// Whether a drag over the playlist list may drop: only over an entry (`entryUnderPointer` is
// -1 over empty space) and not when the drag started in the playlist list itself.
bool CanDropOnPlaylist(int entryUnderPointer, bool dragFromPlaylistList);
