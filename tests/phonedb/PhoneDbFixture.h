#pragma once

// Small tracklists built in a test, turned into database bytes by the real builder.

#include "common/AudioFixture.h"
#include "common/FileFixture.h"
#include "phonedb/iTunesDB.h"
#include "platform/DriveTable.h"
#include "trackstore/TrackStore.h"

#include <QDir>
#include <QTemporaryDir>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace PhoneDbFixture {

struct Row
{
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
    const iTunesDB::BuildResult result = iTunesDB::BuildDatabase(store, drive, QStringLiteral("\\mobile\\audio\\"));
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

// A Play Counts file: entries of `entryLength` bytes with the count first, `declared` entries
// announced in the header, cut after `length` bytes when that is not -1.
inline QByteArray PlayCountsFile(quint32 entryLength, quint32 declared, const QList<quint32> &counts, int length = -1)
{
    QByteArray bytes(96, '\0');
    bytes.replace(0, 4, "hdqm");
    Put32(bytes, 4, 96);
    Put32(bytes, 8, entryLength);
    Put32(bytes, 12, declared);
    for (const quint32 count : counts) {
        QByteArray entry(int(std::max<quint32>(entryLength, 4)), '\0');
        Put32(entry, 0, count);
        bytes += entry.left(int(entryLength));
    }
    return length < 0 ? bytes : bytes.left(length);
}

// A phone card on drive E (which must be in the drive table): an iTunesDB listing five tracks
// t1 ... t5 in \mobile\audio\ whose third file is missing, the playlist "Road" with tracks 1, 3
// and 5, play counts 3, 0, 7, 1, 9, and two further MP3 files made by lame that the database
// does not list, "New One.mp3" (tagged New Artist - New Song) and "new2.mp3".
inline bool WriteFiveTrackCard(QString *error)
{
    TrackStore store;
    for (int n = 1; n <= 5; ++n) {
        Row row = NumberedRow(n);
        row.fileName = QStringLiteral("E:\\mobile\\audio\\t%1.mp3").arg(n);
        AddRow(store, row);
    }
    SetPlaylists(store, {{QStringLiteral("All music"), QStringLiteral("0,1,2,3,4")},
                         {QStringLiteral("Road"), QStringLiteral("0,2,4")}});
    FileFixture::WriteAll(HostPath(QStringLiteral("E:\\iTunes\\iTunes_Control\\iTunes\\iTunesDB")), Build(store));
    FileFixture::WriteAll(HostPath(QStringLiteral("E:\\iTunes\\iTunes_Control\\iTunes\\Play Counts")),
                          PlayCountsFile(16, 5, {3, 0, 7, 1, 9}));
    for (int n : {1, 2, 4, 5})
        FileFixture::WriteAll(HostPath(QStringLiteral("E:\\mobile\\audio\\t%1.mp3").arg(n)), "listed");

    QTemporaryDir work;
    const QString wav = work.filePath(QStringLiteral("tone.wav"));
    const QString audio = HostPath(QStringLiteral("E:\\mobile\\audio"));
    return AudioFixture::WriteWav(wav, 1.0) &&
           AudioFixture::MakeMp3(wav, audio + QStringLiteral("/New One.mp3"),
                                 {QStringLiteral("-b"), QStringLiteral("128"), QStringLiteral("--ta"),
                                  QStringLiteral("New Artist"), QStringLiteral("--tt"), QStringLiteral("New Song")},
                                 error) &&
           AudioFixture::MakeMp3(wav, audio + QStringLiteral("/new2.mp3"), {QStringLiteral("-b"), QStringLiteral("96")},
                                 error);
}

} // namespace PhoneDbFixture
