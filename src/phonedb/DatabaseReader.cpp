#include "DatabaseReader.h"

#include "ByteWindow.h"
#include "platform/DriveTable.h"
#include "trackstore/TrackStore.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <deque>

namespace iTunesDB {

namespace {

enum class Tag { Other, Database, Section, TrackList, Track, String, PlaylistList, Playlist, Item };

// String mhods have types below this; other mhod types (the playlist blocks, positions) are not.
constexpr int kFirstNonStringType = 15;
constexpr int kStringTextOffset = 40;
// The scan keeps this many bytes ahead of its position: more than the largest record extent
// (a string of 65 535 bytes after its 40-byte header).
constexpr qint64 kLookahead = 1 << 17;

// The encodings of a string mhod (byte 32); stored in files, never renumber.
constexpr uchar kEncodingUtf16 = 0;
constexpr uchar kEncodingUtf8 = 1;

quint32 Be32(const uchar *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

quint16 Be16(const uchar *p)
{
    return quint16(p[0] << 8 | p[1]);
}

Tag TagAt(const uchar *p)
{
    // Called only where bytes 2 and 3 read "hm".
    switch (p[0]) {
    case 'd':
        return p[1] == 'b' ? Tag::Database : p[1] == 's' ? Tag::Section : p[1] == 'o' ? Tag::String : Tag::Other;
    case 't':
        return p[1] == 'l' ? Tag::TrackList : p[1] == 'i' ? Tag::Track : Tag::Other;
    case 'p':
        return p[1] == 'l' ? Tag::PlaylistList : p[1] == 'y' ? Tag::Playlist : p[1] == 'i' ? Tag::Item : Tag::Other;
    default:
        return Tag::Other;
    }
}

// How many bytes from the start of a record its fields take: those its handler reads and
// those its diagnostic description reads. `available` is the number of bytes from the start
// to the end of the file; where a length inside the record decides the extent, the answer is
// first the bytes needed to read that length.
qint64 RecordExtent(Tag tag, const uchar *p, qint64 available)
{
    switch (tag) {
    case Tag::Database:
        return 33;
    case Tag::Section:
        return 16;
    case Tag::TrackList:
        return 12;
    case Tag::Track:
        return 212;
    case Tag::PlaylistList:
        return 12;
    case Tag::Playlist:
        return 42;
    case Tag::Item:
        return 32;
    case Tag::Other:
        return 4;
    case Tag::String:
        break;
    }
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
        return Be16(p + 10) == 4 * entries + 72 ? std::max(69, 72 + 4 * entries) : 69;
    }
    case 100:
        return 28;
    default:
        return 16;
    }
}

QString TimeText(quint32 milliseconds)
{
    const quint32 seconds = milliseconds / 1000;
    return QString::number(seconds / 60) + u':' + QString::number(seconds % 60);
}

// One read: the parser state and the store it fills.
class Reader
{
public:
    Reader(TrackStore &store, QChar phoneDrive, const DatabaseReadSink *sink)
        : store_(store), temp_(store.TempStringHolder()), flags_(store.DbReaderState()), drive_(phoneDrive), sink_(sink)
    {
    }

    // Empties what the previous read found. The two section flags stay as they are.
    void begin()
    {
        temp_.clearRows();
        temp_.clearColumn(TrackColumn::Playlists);
        for (QStringList &slot : store_.AllDbPlaylistItems())
            slot.clear();
        // Where the values go in a row of TempStringHolder: track columns come first, in
        // declaration order, so a column's index is its place in a row.
        const QString *names[] = {&TrackColumn::Artist,  &TrackColumn::Title, &TrackColumn::Album,
                                  &TrackColumn::Time,    &TrackColumn::Size,  &TrackColumn::FileName,
                                  &TrackColumn::BitRate, &TrackColumn::UID};
        for (size_t i = 0; i < std::size(names); ++i)
            place_[i] = temp_.indexOf(*names[i]);
        rowWidth_ = int(temp_.columnNames().size());
    }

    DatabaseReadResult scan(ByteWindow &window, const QString &name);

private:
    enum Place { PArtist, PTitle, PAlbum, PTime, PSize, PFileName, PBitRate, PUid, PCount };

    struct Pending {
        QString artist, title, album, size, time, bitRate, location, key;
    };

    void storePending();
    void readTrack(const uchar *p);
    // Returns the length of the text when the record is a string whose text lies inside it.
    // `text` gets the text when it is not null.
    qint64 readString(const uchar *p, QString *text);
    void readItem(const uchar *p);

    TrackStore &store_;
    TrackTable &temp_;
    TrackStore::DbReaderFlags &flags_;
    QChar drive_;
    const DatabaseReadSink *sink_;
    int place_[PCount] = {};
    int rowWidth_ = 0;

    Pending pending_;
    int stringsLeft_ = 0;
    int sections_ = 0;
    int names_ = 0;
    bool droppingItems_ = false; // the last name did not fit into the playlist slots
    int droppedNames_ = 0;
};

DatabaseReadResult Reader::scan(ByteWindow &window, const QString &name)
{
    DatabaseReadResult result;
    const qint64 size = window.size();
    result.fileSize = size;
    if (sink_ && sink_->started)
        sink_->started(name);
    const bool describe = sink_ && sink_->record;

    // Text ranges of recognised strings, [start, end), in the order they were found.
    std::deque<std::pair<qint64, qint64>> skips;
    // The database header at the start gives the length of the whole file; a shorter file was
    // cut short, even where no record runs past its end.
    qint64 declaredEnd = size;

    qint64 p = 0;
    while (p + 4 <= size) {
        if (!window.reach(p, kLookahead)) {
            result.error = QStringLiteral("Cannot read %1: %2").arg(name, window.error());
            result.errorPosition = p;
            break;
        }
        if (!skips.empty() && p >= skips.front().first) {
            p = std::max(p, skips.front().second);
            skips.pop_front();
            continue;
        }
        // Every position is a candidate; only those with "hm" in bytes 2 and 3 matter, so jump
        // to the next "m" that could be byte 3, before the next skipped range and within the window.
        const qint64 stop = std::min({size, window.end(), skips.empty() ? size : skips.front().first + 3}) - 3;
        const auto *m = static_cast<const uchar *>(std::memchr(window.at(p + 3), 'm', size_t(stop - p)));
        if (!m) {
            p = stop;
            continue;
        }
        p += m - window.at(p + 3);
        // The jump may end close to the end of what the window holds: load the bytes of the
        // record there before it is decoded.
        if (window.end() < size && window.end() - p < kLookahead)
            continue;
        const uchar *at = window.at(p);
        if (at[2] != 'h') {
            ++p;
            continue;
        }

        const Tag tag = TagAt(at);
        const qint64 available = size - p;
        if (RecordExtent(tag, at, available) > available) {
            result.error =
                QStringLiteral("%1 is damaged: the record at byte %2 runs past the end of the file (%3 bytes)")
                    .arg(name)
                    .arg(p)
                    .arg(size);
            result.errorPosition = p;
            break;
        }
        if (p == 0 && tag == Tag::Database)
            declaredEnd = Be32(at + 8);
        if (tag != Tag::Other)
            result.holdsDatabase = true;

        QString text;
        switch (tag) {
        case Tag::Database:
        case Tag::Other:
            break;
        case Tag::Section:
            storePending();
            ++sections_;
            break;
        case Tag::TrackList:
            flags_.inTrackList = true;
            break;
        case Tag::Track:
            readTrack(at);
            break;
        case Tag::String:
            if (const qint64 n = readString(at, describe ? &text : nullptr); n > 0) {
                const auto range = std::make_pair(p + kStringTextOffset, p + kStringTextOffset + n);
                skips.insert(std::upper_bound(skips.begin(), skips.end(), range), range);
            }
            break;
        case Tag::PlaylistList:
            flags_.inTrackList = false;
            break;
        case Tag::Playlist:
            flags_.inPlaylists = true;
            break;
        case Tag::Item:
            readItem(at);
            break;
        }
        if (describe)
            sink_->record(RecordView{p, window.from(p), text});
        ++p;
    }

    if (result.ok() && declaredEnd > size) {
        result.error = QStringLiteral("%1 is cut short: its header at byte 0 gives %2 bytes, the file ends at byte %3")
                           .arg(name)
                           .arg(declaredEnd)
                           .arg(size);
        result.errorPosition = 0;
    }
    result.droppedPlaylists = droppedNames_;
    if (result.ok() && sink_ && sink_->finished)
        sink_->finished(size);
    return result;
}

void Reader::storePending()
{
    if (pending_.key.isEmpty())
        return;
    QString location = pending_.location;
    location.replace(u':', u'\\');
    location.prepend(QString(drive_) + u':');
    if (!IsInTracklist(store_, location)) {
        QStringList row(rowWidth_);
        row[place_[PArtist]] = pending_.artist;
        row[place_[PTitle]] = pending_.title;
        row[place_[PAlbum]] = pending_.album;
        row[place_[PTime]] = pending_.time;
        row[place_[PSize]] = pending_.size;
        row[place_[PFileName]] = location;
        row[place_[PBitRate]] = pending_.bitRate;
        row[place_[PUid]] = pending_.key;
        temp_.appendRow(row);
    }
    pending_ = {};
}

void Reader::readTrack(const uchar *p)
{
    storePending();
    stringsLeft_ = p[15];
    pending_.key = TrackKey(Be32(p + 16));
    pending_.size = QString::number(Be32(p + 36));
    pending_.time = TimeText(Be32(p + 40));
    pending_.bitRate = QString::number(Be32(p + 56));
}

qint64 Reader::readString(const uchar *p, QString *text)
{
    const int type = p[15];
    if (type >= kFirstNonStringType)
        return 0;
    const qint64 n = Be16(p + 30);
    const uchar encoding = p[32];

    // Where the text goes: a value of the pending track, or a new playlist name.
    QString *value = nullptr;
    bool isName = false;
    if (stringsLeft_ > 0 && flags_.inTrackList) {
        switch (type) {
        case 1:
            value = &pending_.title;
            break;
        case 2:
            value = &pending_.location;
            break;
        case 3:
            value = &pending_.album;
            break;
        case 4:
            value = &pending_.artist;
            break;
        default:
            break;
        }
    } else {
        isName = !flags_.inTrackList && type == 1 && flags_.inPlaylists && sections_ < 3;
    }

    if ((encoding == kEncodingUtf8 || encoding == kEncodingUtf16) && (value || isName || text)) {
        const auto *bytes = reinterpret_cast<const char *>(p + kStringTextOffset);
        const QString decoded = encoding == kEncodingUtf8 ? QString::fromUtf8(bytes, n) : DecodeUtf16Text({bytes, n});
        if (value)
            *value = decoded;
        if (isName) {
            if (names_ < TrackStore::kSlotCount) {
                temp_.appendToColumn(TrackColumn::Playlists, decoded);
                ++names_;
                droppingItems_ = false;
            } else {
                ++droppedNames_;
                droppingItems_ = true;
            }
        }
        if (text)
            *text = decoded;
    }
    --stringsLeft_;
    // The text is skipped by the scan only when the record's own length covers it.
    return kStringTextOffset + n <= qint64(Be32(p + 8)) ? n : 0;
}

void Reader::readItem(const uchar *p)
{
    if (flags_.inPlaylists && sections_ < 3 && names_ > 0 && !droppingItems_)
        store_.DbPlaylistItems(names_ - 1).append(TrackKey(Be32(p + 24)));
}

} // namespace

QString TrackKey(quint32 id)
{
    return QString::number(id);
}

bool IsInTracklist(const TrackStore &store, const QString &path)
{
    return store.TrackListHolder().findRow(TrackColumn::FileName, path) >= 0;
}

QString DecodeUtf16Text(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    qsizetype size = bytes.size() & ~qsizetype(1);
    bool littleEndian = false;
    if (size >= 2 && ((p[0] == 0xFE && p[1] == 0xFF) || (p[0] == 0xFF && p[1] == 0xFE))) {
        littleEndian = p[0] == 0xFF;
        p += 2;
        size -= 2;
    } else {
        qsizetype zerosEven = 0;
        qsizetype zerosOdd = 0;
        for (qsizetype i = 0; i < size; ++i) {
            if (p[i] == 0)
                ++(i % 2 ? zerosOdd : zerosEven);
        }
        littleEndian = zerosOdd > zerosEven;
    }
    QString text(size / 2, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < size; i += 2)
        *out++ = QChar(littleEndian ? char16_t(p[i + 1] << 8 | p[i]) : char16_t(p[i] << 8 | p[i + 1]));
    return text;
}

DatabaseReadResult ReadDatabaseBytes(QByteArrayView bytes, const QString &name, TrackStore &store, QChar phoneDrive,
                                     const DatabaseReadSink *sink)
{
    Reader reader(store, phoneDrive, sink);
    reader.begin();
    ByteWindow window(bytes);
    return reader.scan(window, name);
}

DatabaseReadResult ReadDatabase(const QString &path, TrackStore &store, QChar phoneDrive, const DatabaseReadSink *sink)
{
    Reader reader(store, phoneDrive, sink);
    reader.begin();

    DatabaseReadResult result;
    const QString host = HostPath(path);
    if (host.isEmpty()) {
        result.error = QStringLiteral("Cannot open %1: no folder stands for drive %2").arg(path, path.left(2));
        return result;
    }
    QFile file(host);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        result.error = QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
        return result;
    }
    ByteWindow window(file);
    return reader.scan(window, path);
}

} // namespace iTunesDB
