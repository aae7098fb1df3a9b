/*
 * Serializes iTunesDB records as big-endian fields into a caller's QByteArray, appending after
 * whatever the array already holds. Every fixed record goes through record(), which takes zeroed
 * room from take(), writes the four tag bytes with the header and total lengths, and then fills
 * its own offsets. String mhods go through stringPieces(), which reserves a worst-case UTF-8 size
 * and gives the unused tail back. take() may reallocate the array, so a pointer from an earlier
 * write or from at() is only good until the next write. finish(), also run by the destructor, cuts
 * the array to the bytes written.
 */
#include "RecordWriter.h"

#include "iTunesDB.h"
#include "platform/FilePaths.h"

#include <algorithm>
#include <cstring>

namespace iTunesDB {

namespace {

// Time added and last modification of every track: 2005-11-20 23:31:26 in seconds since 1904.
constexpr quint32 kTrackStamp = 0xBFA6B7CE;
// Time added of every playlist item: 2005-11-21 21:21:37 in seconds since 1904.
constexpr quint32 kItemStamp = 0xBFA7EAE1;
constexpr quint32 kDatabaseIdHigh = 0xA0D816A5;

// Writes `text` as UTF-8 at `out` and returns the end; with `colons` every backslash is written
// as a colon. An unpaired surrogate becomes U+FFFD. `out` needs room for three bytes per unit.
char *EncodeUtf8(char *out, QStringView text, bool colons)
{
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p < end) {
        const char16_t c = *p++;
        if (c < 0x80) {
            *out++ = colons && c == u'\\' ? ':' : char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
            const char32_t u = QChar::surrogateToUcs4(c, *p++);
            *out++ = char(0xF0 | (u >> 18));
            *out++ = char(0x80 | ((u >> 12) & 0x3F));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        } else {
            // A lone high or low surrogate reaches this branch and is written as EF BF BD.
            const char16_t v = QChar::isSurrogate(c) ? char16_t(0xFFFD) : c;
            *out++ = char(0xE0 | (v >> 12));
            *out++ = char(0x80 | ((v >> 6) & 0x3F));
            *out++ = char(0x80 | (v & 0x3F));
        }
    }
    return out;
}

} // namespace

// used_ starts at the array's size, so records are appended after the existing bytes instead of
// overwriting them.
RecordWriter::RecordWriter(QByteArray &out)
    : out_(out)
    , used_(out.size())
{
}

void RecordWriter::finish()
{
    // Trims the slack that take() added when it grew the array; the array is resized only when the
    // sizes differ.
    if (out_.size() != used_)
        out_.resize(used_);
}

void RecordWriter::Put32(char *at, quint32 value)
{
    at[0] = char(value >> 24);
    at[1] = char(value >> 16);
    at[2] = char(value >> 8);
    at[3] = char(value);
}

void RecordWriter::Put16(char *at, quint16 value)
{
    at[0] = char(value >> 8);
    at[1] = char(value);
}

char *RecordWriter::take(qsizetype size, bool zero)
{
    // Example: with 100 bytes used, size 100 and capacity 0, taking 244 resizes to max(344, max(0,
    // 200)) = 344. Doubling keeps later records from growing the array each time, and a capacity
    // the caller reserved is filled before any reallocation.
    if (used_ + size > out_.size()) {
        // Use the room already reserved before growing further.
        const qsizetype wanted = std::max(used_ + size, std::max(out_.capacity(), 2 * out_.size()));
        out_.resize(wanted);
    }
    // The pointer is read only after the resize, because resize can move the data.
    char *start = out_.data() + used_;
    used_ += size;
    // Unzeroed room is for callers that overwrite every byte themselves, such as stringPieces and
    // copyFrom.
    if (zero)
        std::memset(start, 0, size_t(size));
    return start;
}

// Zeroed room for the record with tag, header length and total length, the first twelve bytes
// of every record. `size` defaults to the header length.
char *RecordWriter::record(const char (&tag)[5], int headerSize, quint32 totalLength, int size)
{
    // The tag literal's terminator is not copied. A size larger than headerSize, as for the
    // 648-byte and 80-byte mhods, takes zeroed room for the body as well.
    char *r = take(size > 0 ? size : headerSize);
    std::memcpy(r, tag, 4);
    Put32(r + 4, quint32(headerSize));
    Put32(r + 8, totalLength);
    return r;
}

void RecordWriter::databaseHeader(quint32 fileLength)
{
    char *r = record("dbhm", kDatabaseHeaderSize, fileLength);
    Put32(r + 12, 1);
    Put32(r + 16, 13);
    Put32(r + 20, 3);
    std::memcpy(r + 24, "BrindlDB", 8);
    r[32] = 0x02;
}

void RecordWriter::section(quint32 totalLength, quint32 sectionType)
{
    char *r = record("dshm", kSectionSize, totalLength);
    Put32(r + 12, sectionType);
}

void RecordWriter::trackList(quint32 trackCount)
{
    // The list records keep their count where other records keep the total length.
    record("tlhm", kListSize, trackCount);
}

void RecordWriter::playlistList(quint32 playlistCount)
{
    record("plhm", kListSize, playlistCount);
}

void RecordWriter::track(quint32 totalLength, quint32 stringCount, quint32 trackId, quint32 kindCode,
                         quint32 databaseIdLow, quint32 sampleRate, quint32 bitRate, quint32 year, quint32 playTimeMs,
                         quint32 fileSize)
{
    char *r = record("tihm", kTrackSize, totalLength);
    Put32(r + 12, stringCount);
    Put32(r + 16, trackId);
    Put32(r + 20, 1);
    r[29] = 0x01;
    Put32(r + 32, kTrackStamp);
    Put32(r + 36, fileSize);
    Put32(r + 40, playTimeMs);
    Put32(r + 52, year);
    Put32(r + 56, bitRate);
    // Only the low 16 bits of the sample rate are kept: 44100 is stored as 0xAC44.
    Put16(r + 60, quint16(sampleRate));
    Put32(r + 104, kTrackStamp);
    // The database id is written as high half then low half, and the same pair is written again at
    // 168.
    Put32(r + 112, kDatabaseIdHigh);
    Put32(r + 116, databaseIdLow);
    Put32(r + 124, 0x0000FFFF);
    Put32(r + 144, kindCode);
    Put32(r + 164, 0x02000000);
    Put32(r + 168, kDatabaseIdHigh);
    Put32(r + 172, databaseIdLow);
}

void RecordWriter::stringPieces(quint32 stringType, std::initializer_list<QStringView> pieces, bool colons)
{
    qsizetype units = 0;
    for (QStringView piece : pieces)
        units += piece.size();
    const qsizetype start = used_;
    // Reserves the worst case of three bytes per UTF-16 unit: "a.mp3" (5 units) takes 40 + 15 = 55
    // bytes.
    take(kStringHeaderSize + 3 * units, false);
    char *r = out_.data() + start;
    char *const text = r + kStringHeaderSize;
    char *end = text;
    for (QStringView piece : pieces)
        end = EncodeUtf8(end, piece, colons);
    const quint32 n = quint32(end - text);
    // Gives back the unused tail. "a.mp3" encodes to 5 bytes, so used_ ends 45 bytes past start,
    // and the next record overwrites the other 10 bytes.
    used_ = start + kStringHeaderSize + n;

    // The header is zeroed here because its room was taken unzeroed. The total length at offset 8
    // is 40 + n, and the text length at 28 is n.
    std::memset(r, 0, kStringHeaderSize);
    std::memcpy(r, "dohm", 4);
    Put32(r + 4, 24);
    Put32(r + 8, kStringHeaderSize + n);
    Put32(r + 12, stringType);
    Put32(r + 24, 2);
    Put32(r + 28, n);
    Put32(r + 32, 0x01000000); // byte 32 = 1: UTF-8 text
}

void RecordWriter::string(quint32 stringType, QStringView text)
{
    // mid(2) drops the drive letter and colon, so "E:\mobile\a.mp3" is stored as ":mobile:a.mp3".
    // A text shorter than two units yields an empty string.
    if (stringType == StringLocation)
        stringPieces(stringType, {text.mid(2)}, true);
    else
        stringPieces(stringType, {text}, false);
}

void RecordWriter::location(const QString &fileName, QChar phoneDrive, const QString &uploadPath)
{
    if (FilePaths::IsOnDrive(fileName, phoneDrive)) {
        string(StringLocation, fileName);
        return;
    }
    // uploadPath is written whole, since it carries no drive prefix to drop, so the bytes match
    // string() on PhoneLocation(). For example, upload path "\mobile" with file a.mp3 gives
    // ":mobile:a.mp3". The separator is left out when the path already ends in a backslash.
    const QStringView separator = uploadPath.endsWith(u'\\') ? QStringView() : QStringView(u"\\");
    stringPieces(StringLocation, {uploadPath, separator, FilePaths::FileNameView(fileName)}, true);
}

void RecordWriter::playlistFixedBlock()
{
    // The 648-byte type-100 mhod plus five 80-byte mhods make 648 + 400 = 1048 bytes, which is
    // kFixedBlockSize.
    char *mhod = record("dohm", 24, 648, 648);
    Put32(mhod + 12, 100);
    Put32(mhod + 40, 0x00840001);
    Put32(mhod + 44, 1);
    Put32(mhod + 48, 9);
    struct Entry
    {
        quint16 a;
        quint16 b;
        quint32 w;
    };
    constexpr Entry kEntries[9] = {{1, 35, 0},           {2, 200, 0},          {13, 59, 0},
                                   {4, 125, 0},          {3, 125, 0},          {8, 80, 0},
                                   {23, 79, 0x01000000}, {20, 80, 0x01000000}, {21, 125, 0x01000000}};
    // Nine entries of 16 bytes from offset 56; the rest of the 648 bytes stays zero.
    for (int i = 0; i < 9; ++i) {
        char *entry = mhod + 56 + 16 * i;
        Put16(entry, kEntries[i].a);
        Put16(entry + 2, kEntries[i].b);
        Put32(entry + 4, kEntries[i].w);
    }
    // Five sort mhods: by title, artist, album, genre and composer.
    for (const quint8 sortCode : {3, 5, 4, 7, 18}) {
        char *sort = record("dohm", 24, 80, 80);
        Put32(sort + 12, 52);
        sort[24] = char(sortCode);
        Put32(sort + 28, 0x02000000);
        Put32(sort + 72, 0x01000000);
    }
}

void RecordWriter::playlist(quint32 totalLength, quint32 itemCount, bool hidden)
{
    char *r = record("pyhm", kPlaylistSize, totalLength);
    Put32(r + 12, 7);
    Put32(r + 16, itemCount);
    r[20] = hidden ? 0x01 : 0x00;
    // The item count appears twice: as 32 bits at offset 16 and as its low 16 bits at offset 40.
    Put16(r + 40, quint16(itemCount));
    Put32(r + 44, 1);
}

void RecordWriter::playlistItem(quint32 trackId, quint8 random1, quint8 random2)
{
    // The total length of 76 + 44 = 120 covers the position mhod, so position() must be called
    // right after this record.
    char *r = record("pihm", kItemSize, kItemSize + kPositionSize);
    Put32(r + 12, 1);
    r[22] = char(random1);
    r[23] = char(random2);
    Put32(r + 24, trackId);
    Put32(r + 28, kItemStamp);
}

void RecordWriter::position(quint32 position)
{
    char *r = record("dohm", 24, kPositionSize, kPositionSize);
    Put32(r + 12, 100);
    Put32(r + 24, position);
}

void RecordWriter::copyFrom(qsizetype start, qsizetype length)
{
    // take() runs first and may move the array, so the source is read through constData() only
    // afterwards. start and length must lie within the bytes written before this call, so the
    // source and destination do not overlap.
    char *to = take(length, false);
    std::memcpy(to, out_.constData() + start, size_t(length));
}

} // namespace iTunesDB
