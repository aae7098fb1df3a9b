#pragma once

// A large phone card for the benchmarks, made once in a temporary folder put on drive E: a
// database of 100 000 tracks with All Music and ten playlists of 10 000 items, a Play Counts
// file, and the files of every other track.

#include "phonedb/ThreadBuildDB.h"
#include "phonedb/iTunesDB.h"
#include "platform/DriveTable.h"
#include "trackstore/TrackStore.h"
#include "transfer/PhoneDatabaseLoad.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

#include <unistd.h>

namespace LargeCard {

constexpr int kTracks = 100000;
constexpr int kPlaylists = 10;
constexpr int kItems = 10000;

inline void WriteFile(const QString &programPath, const QByteArray &bytes)
{
    const QString host = HostPath(programPath);
    QDir().mkpath(QFileInfo(host).path());
    QFile file(host);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(host));
}

inline QByteArray PlayCounts(int entries)
{
    QByteArray bytes(96 + 16 * entries, '\0');
    auto put32 = [&](qsizetype at, quint32 value) {
        bytes[at] = char(value >> 24);
        bytes[at + 1] = char(value >> 16);
        bytes[at + 2] = char(value >> 8);
        bytes[at + 3] = char(value);
    };
    put32(8, 16);
    put32(12, quint32(entries));
    for (int i = 0; i < entries; ++i)
        put32(96 + 16 * i, quint32(i % 50));
    return bytes;
}

struct Card
{
    QTemporaryDir dir;
    QString database;
    qint64 databaseSize = 0;

    Card()
    {
        DriveTable::Instance().setDrive(u'E', dir.path());
        TrackStore store;
        TrackTable &tracks = store.TrackListHolder();
        for (int n = 0; n < kTracks; ++n) {
            tracks.appendRow(
                QStringList{QStringLiteral("Artist %1").arg(n % 997), QStringLiteral("Title number %1").arg(n),
                            QStringLiteral("Album %1").arg(n % 5003), QStringLiteral("%1:%2").arg(n % 9).arg(n % 60),
                            QString::number(3000000 + n), QStringLiteral("E:\\mobile\\audio\\Track %1.mp3").arg(n),
                            QString::number(128 + n % 192), QString::number(n), QStringLiteral("0")});
        }
        store.PlaylistNames() << QStringLiteral("All Music");
        for (int n = 0; n < kTracks; ++n)
            store.PlaylistRows(0) << QString::number(n);
        for (int p = 1; p <= kPlaylists; ++p) {
            store.PlaylistNames() << QStringLiteral("Playlist %1").arg(p);
            for (int k = 0; k < kItems; ++k)
                store.PlaylistRows(p) << QString::number((k * 7919 + p * 104729) % kTracks);
        }
        database = DatabasePath(u'E');
        const QByteArray bytes = iTunesDB::BuildDatabase(store, u'E', QStringLiteral("\\mobile\\audio\\")).bytes;
        databaseSize = bytes.size();
        WriteFile(database, bytes);
        WriteFile(PlayCountsPath(database), PlayCounts(kTracks));
        for (int n = 0; n < kTracks; n += 2)
            WriteFile(QStringLiteral("E:\\mobile\\audio\\Track %1.mp3").arg(n), {});
        // The disk writes back 50 000 new files for a while; let it finish before anything is
        // timed, so the runs measure the program and not the flush.
        ::sync();
    }
};

inline Card &TheCard()
{
    static Card card;
    return card;
}

} // namespace LargeCard
