// BuildDatabase: the tracklist and its playlists as the bytes of the phone's iTunesDB.

#include "iTunesDB.h"

#include "platform/FilePaths.h"
#include "trackstore/TrackTable.h"

#include <QRandomGenerator>

#include <cstring>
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
    return QStringLiteral("Row %1, column %2: \"%3\" is not a number").arg(row).arg(column, value);
}

// Writes the track section (header, list and every track with its strings) at the end of `out`.
bool AppendTracks(QByteArray &out, const BuildInput &input, QString *error)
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

    const qsizetype sectionStart = out.size();
    AppendSection(out, 0, SectionTracks); // total length patched below
    const int rows = tracks.rowCount();
    AppendTrackList(out, quint32(rows));

    QByteArray strings;
    for (int r = 0; r < rows; ++r) {
        bool timeOk = false;
        const qint64 seconds = TimeToSeconds(times.at(r), &timeOk);
        const qint64 playTimeMs = seconds * 1000;
        if (!timeOk || playTimeMs < 0 || playTimeMs > std::numeric_limits<quint32>::max()) {
            *error = QStringLiteral("Row %1, column Time: \"%2\" is not a play time").arg(r).arg(times.at(r));
            return false;
        }
        quint32 size = 0;
        if (!ToField(sizes.at(r), &size)) {
            *error = ValueError(r, TrackColumn::Size, sizes.at(r));
            return false;
        }
        quint32 bitRate = 0;
        if (!ToField(bitRates.at(r), &bitRate)) {
            *error = ValueError(r, TrackColumn::BitRate, bitRates.at(r));
            return false;
        }

        const QString &fileName = fileNames.at(r);
        const quint32 kind = FilePaths::LowerExtension(fileName) == QLatin1String(".mp3") ? kKindMp3 : kKindOther;

        strings.clear();
        quint32 stringCount = 0;
        auto addString = [&](quint32 type, QStringView text) {
            if (text.isEmpty())
                return;
            AppendString(strings, type, text);
            ++stringCount;
        };
        addString(StringArtist, artists.at(r));
        addString(StringTitle, titles.at(r));
        addString(StringAlbum, albums.at(r));
        addString(StringGenre, genre);
        if (!fileName.isEmpty())
            addString(StringLocation, PhoneLocation(fileName, input.phoneDrive, input.uploadPath));

        AppendTrack(out, quint32(kTrackSize + strings.size()), stringCount, quint32(r) + kTrackIdBase, kind,
                    quint32(r) + kDatabaseIdBase, kSampleRate, bitRate, kYear, quint32(playTimeMs), size);
        out.append(strings);
    }

    const QByteArray section = MakeSection(quint32(out.size() - sectionStart), SectionTracks);
    std::memcpy(out.data() + sectionStart, section.constData(), size_t(section.size()));
    return true;
}

// The playlist list with every playlist, its name, the fixed block and its items.
bool BuildPlaylistText(QByteArray &text, const BuildInput &input, QString *error)
{
    const int rows = input.tracks->rowCount();
    const QStringList &names = input.playlistNames;
    if (names.size() > qsizetype(input.playlistRows->size())) {
        *error = QStringLiteral("There are %1 playlists; the phone takes at most %2")
                     .arg(names.size())
                     .arg(input.playlistRows->size());
        return false;
    }

    AppendPlaylistList(text, quint32(names.size()));
    QByteArray name;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QStringList &slot = input.playlistRows->at(size_t(i));
        name.clear();
        AppendString(name, StringTitle, names.at(i));
        const quint32 itemsLength = quint32(slot.size()) * (kItemSize + kPositionSize);
        AppendPlaylist(text, quint32(kPlaylistSize + name.size() + kFixedBlockSize) + itemsLength,
                       quint32(slot.size()), false);
        text.append(name);
        AppendPlaylistFixedBlock(text);
        for (qsizetype k = 0; k < slot.size(); ++k) {
            bool ok = false;
            const int row = slot.at(k).toInt(&ok);
            if (!ok || row < 0 || row >= rows) {
                *error = QStringLiteral("Playlist \"%1\", item %2: \"%3\" names no tracklist row")
                             .arg(names.at(i))
                             .arg(k + 1)
                             .arg(slot.at(k));
                return false;
            }
            const quint32 random = QRandomGenerator::global()->bounded(255u * 255u);
            AppendPlaylistItem(text, quint32(row) + kTrackIdBase, quint8(random / 255), quint8(random % 255));
            AppendPosition(text, quint32(k + 1));
        }
    }
    return true;
}

} // namespace

BuildResult BuildDatabase(const BuildInput &input)
{
    BuildResult result;
    QByteArray &out = result.bytes;
    AppendDatabaseHeader(out, 0); // file length patched below

    QByteArray playlists;
    if (!AppendTracks(out, input, &result.error) || !BuildPlaylistText(playlists, input, &result.error)) {
        result.bytes.clear();
        return result;
    }

    out.reserve(out.size() + 2 * (kSectionSize + playlists.size()));
    AppendSection(out, quint32(kSectionSize + playlists.size()), SectionPodcasts);
    out.append(playlists);
    AppendSection(out, quint32(kSectionSize + playlists.size()), SectionPlaylists);
    out.append(playlists);

    const QByteArray header = MakeDatabaseHeader(quint32(out.size()));
    std::memcpy(out.data(), header.constData(), size_t(header.size()));
    return result;
}

} // namespace iTunesDB
