// BuildDatabase: the tracklist and its playlists as the bytes of the phone's iTunesDB.

#include "iTunesDB.h"

#include "RecordWriter.h"
#include "i18n/MessageTexts.h"
#include "platform/LargePages.h"
#include "trackstore/TrackStore.h"
#include "trackstore/TrackTable.h"

#include <QRandomGenerator>

#include <limits>

namespace iTunesDB {

namespace {

constexpr quint32 kTrackIdBase = 92;
constexpr quint32 kDatabaseIdBase = 143;
constexpr quint32 kYear = 2005;
constexpr quint32 kSampleRate = 44100;

// A decimal integer that fits the 32 bits of its field (negative values wrap, as the phone's
// fields are unsigned).
bool ToField(const QString &text, quint32 *value)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<quint32>::max())
        return false;
    *value = quint32(v);
    return true;
}

QString ValueError(int row, const QString &column, const QString &value)
{
    return MsgWith(u"value_not_a_number", {QString::number(row), column, value});
}

// A size the file cannot exceed: every string at three UTF-8 bytes per character.
qsizetype UpperBound(const BuildInput &input)
{
    const TrackTable &tracks = *input.tracks;
    qsizetype chars = 0;
    for (const QString &column : {TrackColumn::Artist, TrackColumn::Title, TrackColumn::Album, TrackColumn::FileName}) {
        for (const QString &value : tracks.column(column))
            chars += value.size();
    }
    const qsizetype rows = tracks.rowCount();
    chars += rows * (5 + input.uploadPath.size() + 1); // the genre, and a re-pointed location's folder
    qsizetype playlists = kListSize;
    for (qsizetype i = 0; i < input.playlistNames.size() && i < qsizetype(input.playlistRows->size()); ++i) {
        playlists += kPlaylistSize + kStringHeaderSize + 3 * input.playlistNames.at(i).size() + kFixedBlockSize +
                     (kItemSize + kPositionSize) * input.playlistRows->at(size_t(i)).size();
    }
    return kDatabaseHeaderSize + kSectionSize + kListSize + rows * (kTrackSize + 5 * kStringHeaderSize) + 3 * chars +
           2 * (kSectionSize + playlists);
}

// Writes the track section: its header, the track list and every track with its strings.
bool WriteTracks(RecordWriter &writer, const BuildInput &input, QString *error)
{
    const TrackTable &tracks = *input.tracks;
    const QStringList &artists = tracks.column(TrackColumn::Artist);
    const QStringList &titles = tracks.column(TrackColumn::Title);
    const QStringList &albums = tracks.column(TrackColumn::Album);
    const QStringList &times = tracks.column(TrackColumn::Time);
    const QStringList &sizes = tracks.column(TrackColumn::Size);
    const QStringList &fileNames = tracks.column(TrackColumn::FileName);
    const QStringList &bitRates = tracks.column(TrackColumn::BitRate);
    // Field 3: every track's genre is "Other".
    const QString genre = QStringLiteral("Other");

    const qsizetype sectionStart = writer.position();
    writer.section(0, SectionTracks); // total length set below
    const int rows = tracks.rowCount();
    writer.trackList(quint32(rows));

    for (int r = 0; r < rows; ++r) {
        TrackFields fields;
        const QStringList errors =
            CheckTrackFields(r, times.at(r), sizes.at(r), bitRates.at(r), FieldScope::All, &fields);
        if (!errors.isEmpty()) {
            *error = errors.first();
            return false;
        }
        const QString &fileName = fileNames.at(r);
        // The extension is ".mp3" exactly when the name ends with it.
        const quint32 kind = fileName.endsWith(u".mp3", Qt::CaseInsensitive) ? kKindMp3 : kKindOther;

        // The track record goes first with its lengths still unknown; its strings follow it.
        const qsizetype trackStart = writer.position();
        writer.track(0, 0, quint32(r) + kTrackIdBase, kind, quint32(r) + kDatabaseIdBase, kSampleRate, fields.bitRate,
                     kYear, fields.playTimeMs, fields.size);
        quint32 stringCount = 0;
        for (const auto &[type, text] : {std::pair<quint32, const QString &>(StringArtist, artists.at(r)),
                                         {StringTitle, titles.at(r)},
                                         {StringAlbum, albums.at(r)},
                                         {StringGenre, genre}}) {
            if (!text.isEmpty()) {
                writer.string(type, text);
                ++stringCount;
            }
        }
        if (!fileName.isEmpty()) {
            writer.location(fileName, input.phoneDrive, input.uploadPath);
            ++stringCount;
        }
        char *track = writer.at(trackStart);
        RecordWriter::Put32(track + 8, quint32(writer.position() - trackStart));
        RecordWriter::Put32(track + 12, stringCount);
    }

    RecordWriter::Put32(writer.at(sectionStart) + 8, quint32(writer.position() - sectionStart));
    return true;
}

// Writes the playlist list with every playlist, its name, the fixed block and its items.
bool WritePlaylists(RecordWriter &writer, const BuildInput &input, QString *error)
{
    const int rows = input.tracks->rowCount();
    const QStringList &names = input.playlistNames;
    *error = CheckPlaylistCount(names.size(), input.playlistRows->size());
    if (!error->isEmpty())
        return false;

    writer.playlistList(quint32(names.size()));
    // The item bytes are drawn from a generator seeded once per build from the program's own.
    QRandomGenerator random(QRandomGenerator::global()->generate());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QStringList &slot = input.playlistRows->at(size_t(i));
        const quint32 items = quint32(slot.size());
        const qsizetype playlistStart = writer.position();
        writer.playlist(0, items, false); // total length set once the name is written
        writer.string(StringTitle, names.at(i));
        writer.playlistFixedBlock();
        const quint32 total = quint32(writer.position() - playlistStart) + items * (kItemSize + kPositionSize);
        RecordWriter::Put32(writer.at(playlistStart) + 8, total);

        for (qsizetype k = 0; k < slot.size(); ++k) {
            int row = 0;
            *error = CheckPlaylistItem(names.at(i), k, slot.at(k), rows, &row);
            if (!error->isEmpty())
                return false;
            const quint32 pair = random.bounded(255u * 255u);
            writer.playlistItem(quint32(row) + kTrackIdBase, quint8(pair / 255), quint8(pair % 255));
            writer.position(quint32(k + 1));
        }
    }
    return true;
}

} // namespace

QStringList CheckTrackFields(int row, const QString &time, const QString &size, const QString &bitRate,
                             FieldScope scope, TrackFields *fields)
{
    QStringList errors;
    bool timeOk = false;
    const qint64 playTimeMs = qint64(TimeToSeconds(time, &timeOk)) * 1000;
    if (!timeOk || playTimeMs < 0 || playTimeMs > std::numeric_limits<quint32>::max())
        errors << MsgWith(u"value_not_a_play_time", {QString::number(row), time});
    TrackFields read;
    read.playTimeMs = quint32(playTimeMs);
    if (scope == FieldScope::All) {
        if (!ToField(size, &read.size))
            errors << ValueError(row, TrackColumn::Size, size);
        if (!ToField(bitRate, &read.bitRate))
            errors << ValueError(row, TrackColumn::BitRate, bitRate);
    }
    if (fields && errors.isEmpty())
        *fields = read;
    return errors;
}

QString CheckPlaylistItem(const QString &name, qsizetype index, const QString &item, int rowCount, int *row)
{
    bool ok = false;
    const int value = item.toInt(&ok);
    if (!ok || value < 0 || value >= rowCount)
        return MsgWith(u"item_names_no_row", {name, QString::number(index + 1), item});
    if (row)
        *row = value;
    return {};
}

QString CheckPlaylistCount(qsizetype names, size_t slotCount)
{
    if (names <= qsizetype(slotCount))
        return {};
    return MsgCount(u"too_many_playlists", names, {QString::number(names), QString::number(slotCount)});
}

BuildResult BuildDatabase(const TrackStore &store, QChar phoneDrive, const QString &uploadPath)
{
    BuildInput input;
    input.tracks = &store.TrackListHolder();
    input.playlistNames = store.PlaylistNames();
    input.playlistRows = &store.AllPlaylistRows();
    input.phoneDrive = phoneDrive;
    input.uploadPath = uploadPath;
    return BuildDatabase(input);
}

BuildResult BuildDatabase(const BuildInput &input)
{
    BuildResult result;
    QByteArray &out = result.bytes;
    // One allocation for the whole file: untouched reserved memory costs nothing, while regrowing
    // a hundred megabytes costs copies, and large pages save most of the page faults.
    out.reserve(UpperBound(input));
    PreferLargePages(out.data(), size_t(out.capacity()));

    bool ok = false;
    {
        RecordWriter writer(out);
        writer.databaseHeader(0); // file length set below
        if (WriteTracks(writer, input, &result.error)) {
            const qsizetype section3 = writer.position();
            writer.section(0, SectionPodcasts);
            if (WritePlaylists(writer, input, &result.error)) {
                const qsizetype playlistLength = writer.position() - section3 - kSectionSize;
                const quint32 sectionLength = quint32(kSectionSize + playlistLength);
                RecordWriter::Put32(writer.at(section3) + 8, sectionLength);
                // The second copy is the same bytes, random bytes included.
                writer.section(sectionLength, SectionPlaylists);
                writer.copyFrom(section3 + kSectionSize, playlistLength);
                RecordWriter::Put32(writer.at(0) + 8, quint32(writer.position()));
                ok = true;
            }
        }
    }
    if (!ok)
        out.clear();
    return result;
}

} // namespace iTunesDB
