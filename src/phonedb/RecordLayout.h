#pragma once

#include <QtGlobal>

// What the database reader and the diagnostic description share about the records they meet
// at a byte position: the eight reversed tags, big-endian reads, and how many bytes from the
// start of a record its fields take.
namespace iTunesDB {

enum class RecordTag { Other, Database, Section, TrackList, Track, String, PlaylistList, Playlist, Item };

// String mhods have types below this; other mhod types (the playlist blocks, positions) are not.
constexpr int kFirstNonStringType = 15;
// A string's text starts after its 40-byte header.
constexpr int kStringTextOffset = 40;

// The encodings of a string mhod (byte 32); stored in files, never renumber.
constexpr uchar kEncodingUtf16 = 0;
constexpr uchar kEncodingUtf8 = 1;

inline quint32 Be32(const uchar *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

inline quint16 Be16(const uchar *p)
{
    return quint16(p[0] << 8 | p[1]);
}

// The record kind of the four bytes at `p`, whose bytes 2 and 3 read "hm".
RecordTag TagAt(const uchar *p);

// How many bytes from the start of a record its fields take: those the reader reads and those
// the diagnostic description reads. `available` is the number of bytes from the start to the
// end of the file; where a length inside the record decides the extent, the answer is first
// the bytes needed to read that length.
qint64 RecordExtent(RecordTag tag, const uchar *p, qint64 available);

} // namespace iTunesDB
