#pragma once

// Small tracklists built in a test, turned into database bytes by the real builder.

#include "phonedb/iTunesDB.h"
#include "trackstore/TrackStore.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace PhoneDbFixture {

struct Row {
    QString artist, title, album, time, size, fileName, bitRate;
};

inline void AddRow(TrackStore &store, const Row &row)
{
    store.AppendTrack(store.TrackListHolder(), {{TrackColumn::Artist, row.artist},
                                                {TrackColumn::Title, row.title},
                                                {TrackColumn::Album, row.album},
                                                {TrackColumn::Time, row.time},
                                                {TrackColumn::Size, row.size},
                                                {TrackColumn::FileName, row.fileName},
                                                {TrackColumn::BitRate, row.bitRate},
                                                {TrackColumn::UID, QString::number(store.TrackCount())}});
}

// A row whose values all derive from n, on drive E.
inline Row NumberedRow(int n)
{
    return {QStringLiteral("Artist %1").arg(n), QStringLiteral("Title %1").arg(n),
            QStringLiteral("Album %1").arg(n),  QStringLiteral("%1:%2").arg(n % 7).arg(n % 60),
            QString::number(1000 + n),          QStringLiteral("E:\\mobile\\audio\\t%1.mp3").arg(n),
            QString::number(128 + n % 200)};
}

// The playlists as "name" and "row,row,..." pairs; slot i gets the rows of playlist i.
inline void SetPlaylists(TrackStore &store, const QList<QPair<QString, QString>> &playlists)
{
    store.PlaylistNames().clear();
    for (qsizetype i = 0; i < playlists.size(); ++i) {
        store.PlaylistNames() << playlists.at(i).first;
        const QString rows = playlists.at(i).second;
        store.PlaylistRows(int(i)) = rows.isEmpty() ? QStringList() : rows.split(u',');
    }
}

inline QByteArray Build(const TrackStore &store, QChar drive = u'E')
{
    iTunesDB::BuildInput input;
    input.tracks = &store.TrackListHolder();
    input.playlistNames = store.PlaylistNames();
    input.playlistRows = &store.AllPlaylistRows();
    input.phoneDrive = drive;
    input.uploadPath = QStringLiteral("\\mobile\\audio\\");
    const iTunesDB::BuildResult result = iTunesDB::BuildDatabase(input);
    Q_ASSERT(result.ok());
    return result.bytes;
}

// The keys the reader should give for a slot of row numbers: each row's track ID.
inline QStringList KeysOf(const QStringList &rows)
{
    QStringList keys;
    for (const QString &row : rows)
        keys << QString::number(row.toInt() + 92);
    return keys;
}

inline void Put32(QByteArray &bytes, qsizetype offset, quint32 value)
{
    bytes[offset] = char(value >> 24);
    bytes[offset + 1] = char(value >> 16);
    bytes[offset + 2] = char(value >> 8);
    bytes[offset + 3] = char(value);
}

} // namespace PhoneDbFixture
