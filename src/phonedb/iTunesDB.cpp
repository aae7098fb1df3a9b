#include "iTunesDB.h"

#include "platform/FilePaths.h"
#include "trackstore/TrackTable.h"

#include <QRandomGenerator>
#include <QStringEncoder>

#include <cstring>

namespace iTunesDB {

namespace {

// Time added and last modification of every track: 2005-11-20 23:31:26 in seconds since 1904.
constexpr quint32 kTrackStamp = 0xBFA6B7CE;
// Time added of every playlist item: 2005-11-21 21:21:37 in seconds since 1904.
constexpr quint32 kItemStamp = 0xBFA7EAE1;
constexpr quint32 kDatabaseIdHigh = 0xA0D816A5;

// Start a record of `size` zero bytes at the end of `out`; returns its first byte.
char *Grow(QByteArray &out, int size)
{
    const qsizetype start = out.size();
    out.resize(start + size);
    char *record = out.data() + start;
    std::memset(record, 0, size_t(size));
    return record;
}

void Put32(char *at, quint32 value)
{
    at[0] = char(value >> 24);
    at[1] = char(value >> 16);
    at[2] = char(value >> 8);
    at[3] = char(value);
}

void Put16(char *at, quint16 value)
{
    at[0] = char(value >> 8);
    at[1] = char(value);
}

void PutTag(char *at, const char (&tag)[5])
{
    std::memcpy(at, tag, 4);
}

// Appends `size` zero bytes and writes tag, header length and total length, the first twelve
// bytes of every record. `size` defaults to the header length.
char *StartRecord(QByteArray &out, const char (&tag)[5], int headerSize, quint32 totalLength, int size = 0)
{
    char *record = Grow(out, size > 0 ? size : headerSize);
    PutTag(record, tag);
    Put32(record + 4, quint32(headerSize));
    Put32(record + 8, totalLength);
    return record;
}

QByteArray BuildFixedBlock()
{
    QByteArray out;
    char *mhod = StartRecord(out, "dohm", 24, 648, 648);
    Put32(mhod + 12, 100);
    Put32(mhod + 40, 0x00840001);
    Put32(mhod + 44, 1);
    Put32(mhod + 48, 9);
    struct Entry {
        quint16 a;
        quint16 b;
        quint32 w;
    };
    constexpr Entry kEntries[9] = {{1, 35, 0},          {2, 200, 0},          {13, 59, 0},
                                   {4, 125, 0},         {3, 125, 0},          {8, 80, 0},
                                   {23, 79, 0x01000000}, {20, 80, 0x01000000}, {21, 125, 0x01000000}};
    // Nine entries from offset 56; the rest of the 648 bytes stays zero.
    for (int i = 0; i < 9; ++i) {
        char *entry = mhod + 56 + 16 * i;
        Put16(entry, kEntries[i].a);
        Put16(entry + 2, kEntries[i].b);
        Put32(entry + 4, kEntries[i].w);
    }
    // Five sort mhods: by title, artist, album, genre and composer.
    for (const quint8 sortCode : {3, 5, 4, 7, 18}) {
        char *sort = StartRecord(out, "dohm", 24, 80, 80);
        Put32(sort + 12, 52);
        sort[24] = char(sortCode);
        Put32(sort + 28, 0x02000000);
        Put32(sort + 72, 0x01000000);
    }
    return out;
}

const QByteArray &FixedBlock()
{
    static const QByteArray block = BuildFixedBlock();
    return block;
}

quint8 RandomByte()
{
    return quint8(QRandomGenerator::global()->bounded(255));
}

} // namespace

void AppendDatabaseHeader(QByteArray &out, quint32 fileLength)
{
    char *r = StartRecord(out, "dbhm", kDatabaseHeaderSize, fileLength);
    Put32(r + 12, 1);
    Put32(r + 16, 13);
    Put32(r + 20, 3);
    std::memcpy(r + 24, "BrindlDB", 8);
    r[32] = 0x02;
}

void AppendSection(QByteArray &out, quint32 totalLength, quint32 sectionType)
{
    char *r = StartRecord(out, "dshm", kSectionSize, totalLength);
    Put32(r + 12, sectionType);
}

void AppendTrackList(QByteArray &out, quint32 trackCount)
{
    // The list records keep their count where other records keep the total length.
    StartRecord(out, "tlhm", kListSize, trackCount);
}

void AppendPlaylistList(QByteArray &out, quint32 playlistCount)
{
    StartRecord(out, "plhm", kListSize, playlistCount);
}

void AppendTrack(QByteArray &out, quint32 totalLength, quint32 stringCount, quint32 trackId, quint32 kindCode,
                 quint32 databaseIdLow, quint32 sampleRate, quint32 bitRate, quint32 year, quint32 playTimeMs,
                 quint32 fileSize)
{
    char *r = StartRecord(out, "tihm", kTrackSize, totalLength);
    Put32(r + 12, stringCount);
    Put32(r + 16, trackId);
    Put32(r + 20, 1);
    r[29] = 0x01;
    Put32(r + 32, kTrackStamp);
    Put32(r + 36, fileSize);
    Put32(r + 40, playTimeMs);
    Put32(r + 52, year);
    Put32(r + 56, bitRate);
    Put16(r + 60, quint16(sampleRate));
    Put32(r + 104, kTrackStamp);
    Put32(r + 112, kDatabaseIdHigh);
    Put32(r + 116, databaseIdLow);
    Put32(r + 124, 0x0000FFFF);
    Put32(r + 144, kindCode);
    Put32(r + 164, 0x02000000);
    Put32(r + 168, kDatabaseIdHigh);
    Put32(r + 172, databaseIdLow);
}

void AppendString(QByteArray &out, quint32 stringType, QStringView text)
{
    QString location;
    if (stringType == StringLocation) {
        location = text.mid(2).toString();
        location.replace(u'\\', u':');
        text = location;
    }
    // Encode straight into the output, then fix the lengths once the byte count is known.
    QStringEncoder encoder(QStringEncoder::Utf8);
    const qsizetype start = out.size();
    out.resize(start + kStringHeaderSize + encoder.requiredSpace(text.size()));
    char *textStart = out.data() + start + kStringHeaderSize;
    const char *textEnd = encoder.appendToBuffer(textStart, text);
    const quint32 n = quint32(textEnd - textStart);
    out.resize(start + kStringHeaderSize + n);

    char *r = out.data() + start;
    std::memset(r, 0, kStringHeaderSize);
    PutTag(r, "dohm");
    Put32(r + 4, 24);
    Put32(r + 8, kStringHeaderSize + n);
    Put32(r + 12, stringType);
    Put32(r + 24, 2);
    Put32(r + 28, n);
    Put32(r + 32, 0x01000000);
}

void AppendPlaylistFixedBlock(QByteArray &out)
{
    out.append(FixedBlock());
}

void AppendPlaylist(QByteArray &out, quint32 totalLength, quint32 itemCount, bool hidden)
{
    char *r = StartRecord(out, "pyhm", kPlaylistSize, totalLength);
    Put32(r + 12, 7);
    Put32(r + 16, itemCount);
    r[20] = hidden ? 0x01 : 0x00;
    Put16(r + 40, quint16(itemCount));
    Put32(r + 44, 1);
}

void AppendPlaylistItem(QByteArray &out, quint32 trackId, quint8 random1, quint8 random2)
{
    char *r = StartRecord(out, "pihm", kItemSize, kItemSize + kPositionSize);
    Put32(r + 12, 1);
    r[22] = char(random1);
    r[23] = char(random2);
    Put32(r + 24, trackId);
    Put32(r + 28, kItemStamp);
}

void AppendPosition(QByteArray &out, quint32 position)
{
    char *r = StartRecord(out, "dohm", 24, kPositionSize, kPositionSize);
    Put32(r + 12, 100);
    Put32(r + 24, position);
}

QByteArray MakeDatabaseHeader(quint32 fileLength)
{
    QByteArray out;
    AppendDatabaseHeader(out, fileLength);
    return out;
}

QByteArray MakeSection(quint32 totalLength, quint32 sectionType)
{
    QByteArray out;
    AppendSection(out, totalLength, sectionType);
    return out;
}

QByteArray MakeTrackList(quint32 trackCount)
{
    QByteArray out;
    AppendTrackList(out, trackCount);
    return out;
}

QByteArray MakeTrack(quint32 totalLength, quint32 stringCount, quint32 trackId, quint32 kindCode,
                     quint32 databaseIdLow, quint32 sampleRate, quint32 bitRate, quint32 year,
                     quint32 playTimeMs, quint32 fileSize)
{
    QByteArray out;
    AppendTrack(out, totalLength, stringCount, trackId, kindCode, databaseIdLow, sampleRate, bitRate, year,
                playTimeMs, fileSize);
    return out;
}

QByteArray MakeString(quint32 stringType, const QString &text)
{
    QByteArray out;
    AppendString(out, stringType, text);
    return out;
}

QByteArray MakePlaylistFixedBlock()
{
    return FixedBlock();
}

QByteArray MakePlaylistList(quint32 playlistCount)
{
    QByteArray out;
    AppendPlaylistList(out, playlistCount);
    return out;
}

QByteArray MakePlaylist(quint32 totalLength, quint32 itemCount, bool hidden)
{
    QByteArray out;
    AppendPlaylist(out, totalLength, itemCount, hidden);
    return out;
}

QByteArray MakePlaylistItem(quint32 trackId)
{
    QByteArray out;
    const quint8 first = RandomByte();
    AppendPlaylistItem(out, trackId, first, RandomByte());
    return out;
}

QByteArray MakePosition(quint32 position)
{
    QByteArray out;
    AppendPosition(out, position);
    return out;
}

QString PhoneLocation(const QString &fileName, QChar phoneDrive, const QString &uploadPath)
{
    if (FilePaths::IsOnDrive(fileName, phoneDrive))
        return fileName;
    return QString(phoneDrive) + u':' + FilePaths::WithTrailingBackslash(uploadPath) +
           FilePaths::FileNamePart(fileName);
}

} // namespace iTunesDB
