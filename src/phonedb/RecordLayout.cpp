/*
 * Sorts the four bytes at a position into one of the eight record kinds and gives how far that
 * record's fields reach from its start, for both the reader and the diagnostic description. TagAt
 * is only meaningful after the caller has seen "hm" in bytes 2 and 3. RecordExtent then tells
 * whether the fields fit before the end of the file.
 */
#include "RecordLayout.h"

#include <algorithm>

namespace iTunesDB {

RecordTag TagAt(const uchar *p)
{
    // Only the first two bytes decide, because bytes 2 and 3 are already known: "dohm" gives
    // String, while "dxhm" gives Other.
    switch (p[0]) {
    case 'd':
        return p[1] == 'b'   ? RecordTag::Database
               : p[1] == 's' ? RecordTag::Section
               : p[1] == 'o' ? RecordTag::String
                             : RecordTag::Other;
    case 't':
        return p[1] == 'l' ? RecordTag::TrackList : p[1] == 'i' ? RecordTag::Track : RecordTag::Other;
    case 'p':
        return p[1] == 'l'   ? RecordTag::PlaylistList
               : p[1] == 'y' ? RecordTag::Playlist
               : p[1] == 'i' ? RecordTag::Item
                             : RecordTag::Other;
    default:
        return RecordTag::Other;
    }
}

qint64 RecordExtent(RecordTag tag, const uchar *p, qint64 available)
{
    switch (tag) {
    case RecordTag::Database:
        return 33;
    case RecordTag::Section:
        return 16;
    case RecordTag::TrackList:
        return 12;
    case RecordTag::Track:
        return 212;
    case RecordTag::PlaylistList:
        return 12;
    case RecordTag::Playlist:
        return 42;
    case RecordTag::Item:
        return 32;
    case RecordTag::Other:
        return 4;
    case RecordTag::String:
        break;
    }
    // With too few bytes to read the type, asking for 16 makes the caller treat the record as
    // running past the end.
    if (available < 16)
        return 16;
    const int type = p[15];
    if (type < kFirstNonStringType)
        return available < kStringTextOffset ? kStringTextOffset : kStringTextOffset + Be16(p + 30);
    switch (type) {
    case 15:
    case 16:
    case 17: // the text whose length is at offset 10, from offset 24
        return std::max<qint64>(16, 24 + Be16(p + 10));
    case 50:
        return 96;
    case 52: { // the sort index of c entries follows when the length says so
        if (available < 69)
            return 69;
        const int entries = p[28];
        // With 3 entries and a length of 84 at offset 10, the extent is 84; any other length
        // leaves 69.
        return Be16(p + 10) == 4 * entries + 72 ? std::max(69, 72 + 4 * entries) : 69;
    }
    case 100:
        return 28;
    default:
        return 16;
    }
}

} // namespace iTunesDB
