#pragma once

#include <QStringList>

#include <vector>

class TrackStore;
class TrackTable;

// Sorting the playlists and the media library by one of six keys. Every entry becomes one key
// text, its values in the sort's column order joined by separators, and the keys are compared
// whole, letter case ignored, in the user's collation: numbers compare as text (128 before 96)
// and the separators, being punctuation, sort before digits and letters. User-interface thread.

// The six sorts of the "Sort" submenus, in menu order.
enum class SortOrder { Artist, Title, Album, BitRate, Size, Length };

namespace Sorting {

// Joins the values of a key.
inline constexpr QStringView kSeparator = u"#%#^$#*";
// Follows the first value of a tracklist key.
inline constexpr QStringView kFirstTracklistSeparator = u"#%#^$#*^$#*";

// The eight columns of a sort: the sort column first, then the tie-breaks.
QStringList ColumnOrder(SortOrder order);

// The positions of `keys` in ascending key order, letter case ignored, in the collation of the
// default locale (the sort is stable).
std::vector<int> SortedPositions(const QStringList &keys);

} // namespace Sorting

// Puts the items of playlist slot `slot` in key order. Only the slot changes: the tracklist rows
// stay where they are, so every other playlist and the deleted list are untouched. Ties in all
// eight columns are ordered by the row number compared as text.
void SortPlaylist(TrackStore &store, int slot, SortOrder order);

// The tracklist's sort commands: with allPlaylists every slot from All Music to the last
// playlist, in that order; otherwise the selected one. The caller refreshes the views.
void SortTracklist(TrackStore &store, SortOrder order, bool allPlaylists);

// Moves the media library's rows into key order. Rows move whole, also when a value holds the
// separator text; rows whose eight values are all equal keep their order.
void SortMediaLibrary(TrackTable &library, SortOrder order);
