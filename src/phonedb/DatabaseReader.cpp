#include "DatabaseReader.h"

#include "ByteWindow.h"
#include "RecordLayout.h"
#include "i18n/MessageTexts.h"
#include "platform/DriveTable.h"
#include "trackstore/TrackStore.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>

namespace iTunesDB {

namespace {

using Tag = RecordTag;

// The scan keeps this many bytes ahead of its position: more than the largest record extent
// (a string of 65 535 bytes after its 40-byte header).
constexpr qint64 kLookahead = 1 << 17;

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
        : store_(store)
        , temp_(store.TempStringHolder())
        , flags_(store.DbReaderState())
        , drive_(phoneDrive)
        , sink_(sink)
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

    struct Pending
    {
        QString artist, title, album, size, time, bitRate, location, key;
    };

    // Text ranges of recognised strings, [start, end), in the order they were found: the scan
    // looks for no record inside them.
    using Skips = std::deque<std::pair<qint64, qint64>>;

    // What the record `at` position `p` (with `available` bytes up to the end of the file) adds
    // to the store and the parser state; a string's text range joins `skips`.
    void readRecord(Tag tag, const uchar *at, qint64 p, qint64 available, Skips &skips);
    // The end of the read: a file shorter than its header says was cut short; the sink learns
    // how the read ended.
    void finish(DatabaseReadResult &result, const QString &name, qint64 declaredEnd);
    void storePending();
    void readTrack(const uchar *p);
    // Values that many tracks repeat (an artist, an album, a bit rate, a play time) are made
    // once per read and shared by their rows: fewer allocations while reading, less memory
    // afterwards. Each cell is still a value of its own to change.
    static QString Shared(QSet<QString> &known, QString text);
    template <typename Make> static QString Shared(QHash<quint32, QString> &known, quint32 key, Make make);
    // Returns the length of the text when the record is a string whose text lies inside it.
    qint64 readString(const uchar *p);
    void readItem(const uchar *p);

    TrackStore &store_;
    TrackTable &temp_;
    TrackStore::DbReaderFlags &flags_;
    QChar drive_;
    const DatabaseReadSink *sink_;
    int place_[PCount] = {};
    int rowWidth_ = 0;

    Pending pending_;
    QSet<QString> artists_, albums_;
    QHash<quint32, QString> times_, bitRates_;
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

    Skips skips;
    // The database header at the start gives the length of the whole file; a shorter file was
    // cut short, even where no record runs past its end.
    qint64 declaredEnd = size;

    qint64 p = 0;
    while (p + 4 <= size) {
        if (!window.reach(p, kLookahead)) {
            result.error = MsgWith(u"cannot_read", {name, window.error()});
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
            // The description says the record runs past the end; nothing reads beyond it.
            if (describe)
                sink_->record(RecordView{p, window.from(p), available});
            result.error =
                MsgCount(u"database_record_past_end", size, {name, QString::number(p), QString::number(size)});
            result.errorPosition = p;
            result.damaged = true;
            break;
        }
        if (p == 0 && tag == Tag::Database)
            declaredEnd = Be32(at + 8);
        if (tag != Tag::Other)
            result.holdsDatabase = true;

        readRecord(tag, at, p, available, skips);
        if (describe)
            sink_->record(RecordView{p, window.from(p), available});
        ++p;
    }

    finish(result, name, declaredEnd);
    return result;
}

void Reader::readRecord(Tag tag, const uchar *at, qint64 p, qint64 available, Skips &skips)
{
    switch (tag) {
    case Tag::Database:
    case Tag::Other:
        break;
    case Tag::Section:
        storePending();
        ++sections_;
        break;
    case Tag::TrackList: {
        flags_.inTrackList = true;
        // Room for the tracks the list announces, as far as the file can hold them (a
        // track record has a header of at least 156 bytes).
        const qint64 announced = std::min<qint64>(Be32(at + 8), available / 156);
        temp_.reserveRows(temp_.rowCount() + announced);
        break;
    }
    case Tag::Track:
        readTrack(at);
        break;
    case Tag::String:
        if (const qint64 n = readString(at); n > 0) {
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
}

void Reader::finish(DatabaseReadResult &result, const QString &name, qint64 declaredEnd)
{
    if (result.ok() && declaredEnd > result.fileSize) {
        result.error = MsgCount(u"database_cut_short", declaredEnd,
                                {name, QString::number(declaredEnd), QString::number(result.fileSize)});
        result.errorPosition = 0;
        result.damaged = true;
    }
    result.droppedPlaylists = droppedNames_;
    if (sink_ && result.ok() && sink_->finished)
        sink_->finished(result.fileSize);
    if (sink_ && !result.ok() && sink_->stopped)
        sink_->stopped(result.error);
}

void Reader::storePending()
{
    if (pending_.key.isEmpty())
        return;
    QString location;
    location.reserve(2 + pending_.location.size());
    location += drive_;
    location += u':';
    location += pending_.location;
    location.replace(QChar(u':'), QChar(u'\\'));
    location[1] = u':';
    if (!IsInTracklist(store_, location)) {
        QStringList row(rowWidth_);
        row[place_[PArtist]] = std::move(pending_.artist);
        row[place_[PTitle]] = std::move(pending_.title);
        row[place_[PAlbum]] = std::move(pending_.album);
        row[place_[PTime]] = std::move(pending_.time);
        row[place_[PSize]] = std::move(pending_.size);
        row[place_[PFileName]] = std::move(location);
        row[place_[PBitRate]] = std::move(pending_.bitRate);
        row[place_[PUid]] = std::move(pending_.key);
        temp_.appendRow(std::move(row));
    }
    pending_ = {};
}

void Reader::readTrack(const uchar *p)
{
    storePending();
    stringsLeft_ = p[15];
    pending_.key = TrackKey(Be32(p + 16));
    pending_.size = QString::number(Be32(p + 36));
    const quint32 milliseconds = Be32(p + 40);
    pending_.time = Shared(times_, milliseconds / 1000, [milliseconds] { return TimeText(milliseconds); });
    const quint32 bitRate = Be32(p + 56);
    pending_.bitRate = Shared(bitRates_, bitRate, [bitRate] { return QString::number(bitRate); });
}

QString Reader::Shared(QSet<QString> &known, QString text)
{
    const auto found = known.constFind(text);
    if (found != known.cend())
        return *found;
    known.insert(text);
    return text;
}

template <typename Make> QString Reader::Shared(QHash<quint32, QString> &known, quint32 key, Make make)
{
    auto found = known.constFind(key);
    if (found == known.cend())
        found = known.insert(key, make());
    return *found;
}

qint64 Reader::readString(const uchar *p)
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

    if ((encoding == kEncodingUtf8 || encoding == kEncodingUtf16) && (value || isName)) {
        const auto *bytes = reinterpret_cast<const char *>(p + kStringTextOffset);
        const QString decoded = encoding == kEncodingUtf8 ? QString::fromUtf8(bytes, n) : DecodeUtf16Text({bytes, n});
        if (value == &pending_.artist)
            *value = Shared(artists_, decoded);
        else if (value == &pending_.album)
            *value = Shared(albums_, decoded);
        else if (value)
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

std::optional<quint32> TrackKeyId(QStringView key)
{
    if (key.isEmpty() || key.size() > 10 || (key.size() > 1 && key.front() == u'0'))
        return std::nullopt;
    quint64 id = 0;
    for (const QChar c : key) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        id = id * 10 + quint64(c.unicode() - u'0');
    }
    if (id > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return quint32(id);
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
    if (sink && sink->contents)
        sink->contents(bytes.toByteArray());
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
        result.error = MsgWith(u"drive_has_no_folder", {path, path.left(2)});
        return result;
    }
    QFile file(host);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        result.error = MsgWith(u"cannot_open", {path, file.errorString()});
        return result;
    }
    if (sink && sink->contents) {
        // The receiver keeps the bytes, so the file is read whole and scanned in memory.
        const qint64 size = file.size();
        QByteArray bytes;
        if (size > 0)
            bytes = file.read(size);
        if (bytes.size() != size) {
            result.error =
                MsgWith(u"cannot_read", {path, file.error() != QFileDevice::NoError
                                                   ? file.errorString()
                                                   : MsgWith(u"file_ended_early", QString::number(bytes.size()))});
            return result;
        }
        sink->contents(bytes);
        ByteWindow window(bytes);
        return reader.scan(window, path);
    }
    ByteWindow window(file);
    return reader.scan(window, path);
}

} // namespace iTunesDB
