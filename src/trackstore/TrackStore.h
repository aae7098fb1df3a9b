#pragma once

#include "RowEdit.h"
#include "TrackTable.h"

#include <QStringList>

#include <array>

// Everything the program knows about the phone's music while it runs: the four track tables,
// the playlist names with the selected entry, the 101 playlist slots and the playlist items
// the database reader found. Plain data with the operations of the track store; the main
// window owns one. Used on the user-interface thread; workers get a snapshot.
class TrackStore
{
public:
    static constexpr int kSlotCount = 101; // All Music and 100 playlists

    using Slots = std::array<QStringList, kSlotCount>;

    TrackStore();

    TrackTable &TrackListHolder() { return trackList_; }
    const TrackTable &TrackListHolder() const { return trackList_; }
    TrackTable &TempStringHolder() { return temp_; }
    const TrackTable &TempStringHolder() const { return temp_; }
    TrackTable &MediaDB() { return media_; }
    const TrackTable &MediaDB() const { return media_; }
    TrackTable &DeletedHolder() { return deleted_; }
    const TrackTable &DeletedHolder() const { return deleted_; }

    // Slot k holds the tracklist row numbers (decimal text) of playlist entry k; slot 0 is All Music.
    QStringList &PlaylistRows(int slot) { return slots_.at(size_t(slot)); }
    const QStringList &PlaylistRows(int slot) const { return slots_.at(size_t(slot)); }
    Slots &AllPlaylistRows() { return slots_; }
    const Slots &AllPlaylistRows() const { return slots_; }

    // The item keys of each playlist the database reader found, by playlist index.
    QStringList &DbPlaylistItems(int index) { return dbItems_.at(size_t(index)); }
    const QStringList &DbPlaylistItems(int index) const { return dbItems_.at(size_t(index)); }
    Slots &AllDbPlaylistItems() { return dbItems_; }

    // The database reader's two section flags. A read does not reset them: a file that does
    // not set them itself is read with the flags the previous read left.
    struct DbReaderFlags
    {
        bool inTrackList = false;
        bool inPlaylists = false;
    };
    DbReaderFlags &DbReaderState() { return readerFlags_; }

    // The playlist names in list order (entry 0 is All Music) and the selected entry.
    QStringList &PlaylistNames() { return playlistNames_; }
    const QStringList &PlaylistNames() const { return playlistNames_; }
    int SelectedPlaylist() const { return selected_; }
    void SetSelectedPlaylist(int index) { selected_ = index; }

    // Whether files were deleted from the phone ("Remove" with Yes) while its database still
    // lists their tracks: true until the next update writes the database or the program is
    // reset (every scan resets it).
    bool PhoneDatabaseOutdated() const { return phoneDatabaseOutdated_; }
    void SetPhoneDatabaseOutdated(bool outdated) { phoneDatabaseOutdated_ = outdated; }

    // The number of tracklist rows.
    int TrackCount() const { return trackList_.rowCount(); }
    // One field of one tracklist row by the field index scheme of TrackTable::field.
    QString GetTrackField(int row, int field) const { return trackList_.field(row, field); }

    // Appends one row to `table` from values named by column; for the tracklist, PlayCounts
    // gets "0" unless the values name it.
    TrackTable::RowId AppendTrack(TrackTable &table, const std::vector<std::pair<QString, QString>> &namedValues);

    // Removes tracklist row `row`, keeping its values in the deleted list when keepAsDeleted,
    // and renumbers every slot: items equal to row go, greater items drop by one. Items that
    // are not decimal integers stay untouched.
    void DeleteTrack(int row, bool keepAsDeleted);
    // Applies a worker's edit to the tracklist row that carries its id, wherever rows added or
    // removed meanwhile have put it; nothing when that row is gone. True when the edit moved the
    // row to the deleted list, so that the views need a refresh.
    bool ApplyRowEdit(const RowEdit &edit);
    // The same as DeleteTrack for each of `rows` from the last to the first, in one pass over
    // the tables and slots. `rows` in any order; repeats count once.
    void DeleteTracks(std::vector<int> rows, bool keepAsDeleted);

    // Empties the track columns of `table`.
    static void ClearTracks(TrackTable &table) { table.clearRows(); }

private:
    TrackTable trackList_;
    TrackTable temp_;
    TrackTable media_;
    TrackTable deleted_;
    Slots slots_;
    Slots dbItems_;
    DbReaderFlags readerFlags_;
    QStringList playlistNames_;
    int selected_ = 0;
    bool phoneDatabaseOutdated_ = false;
};
