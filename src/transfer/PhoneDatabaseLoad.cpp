#include "PhoneDatabaseLoad.h"

#include "i18n/MessageTexts.h"
#include "phonedb/PlayCounts.h"
#include "platform/DriveTable.h"
#include "platform/FilePaths.h"
#include "platform/Ui.h"
#include "trackstore/TrackStore.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

// What a playlist item holds until a track claims it.
const QString kPlaceholder = QStringLiteral(" ");

// The columns a read track brings into the tracklist.
const QStringList kMovedColumns = {TrackColumn::Artist,  TrackColumn::Title, TrackColumn::Album,    TrackColumn::Size,
                                   TrackColumn::BitRate, TrackColumn::Time,  TrackColumn::FileName, TrackColumn::UID};

bool Exists(const QString &programPath)
{
    const QString host = HostPath(programPath);
    return !host.isEmpty() && QFileInfo::exists(host);
}

} // namespace

QString PlayCountsPath(const QString &databasePath)
{
    return FilePaths::FolderPart(databasePath) + QStringLiteral("Play Counts");
}

PhoneLoadResult LoadPhoneDatabase(TrackStore &store, Ui &ui, const QString &path, QChar phoneDrive,
                                  const iTunesDB::DatabaseReadSink *sink)
{
    PhoneLoadResult result;
    store.PlaylistNames().clear();

    ui.addLogLine(Msg(u"Reading iTunes database..."));
    const iTunesDB::DatabaseReadResult read = iTunesDB::ReadDatabase(path, store, phoneDrive, sink);
    if (!read.ok()) {
        result.error = read.error;
        return result;
    }
    if (!read.holdsDatabase)
        ui.addLogLine(MsgWith(u"database_empty", path));
    if (read.droppedPlaylists > 0) {
        ui.addLogLine(MsgCount(u"playlists_not_read", read.droppedPlaylists));
    }

    ui.addLogLine(Msg(u"Building playlists..."));
    MoveReadTracks(store);

    TrackTable &tracks = store.TrackListHolder();
    const int rows = store.TrackCount();
    QStringList counts;
    const QString playCountsPath = PlayCountsPath(path);
    const QString playCountsHost = HostPath(playCountsPath);
    if (!playCountsHost.isEmpty() && QFileInfo(playCountsHost).isFile()) {
        ui.addLogLine(Msg(u"ReadingPlayCounts"));
        qsizetype present = 0;
        result.error = ReadPlayCounts(playCountsPath, counts, rows, &present);
        if (!result.ok())
            counts.clear(); // the column still gets one count per row
        else if (present < counts.size())
            ui.addLogLine(MsgCount(u"play_counts_short", counts.size(),
                                   {QString::number(present), QString::number(counts.size())}));
    }
    // One count per row: missing counts are "0", counts beyond the last row are dropped.
    counts.reserve(rows);
    const QString zero = QStringLiteral("0");
    while (counts.size() < rows)
        counts.append(zero);
    counts.resize(rows);
    tracks.setColumn(TrackColumn::PlayCounts, counts);

    if (result.ok())
        store.SetSelectedPlaylist(0);
    return result;
}

void MoveReadTracks(TrackStore &store)
{
    const TrackTable &temp = store.TempStringHolder();
    const QStringList &names = temp.column(TrackColumn::Playlists);
    for (qsizetype i = 0; i < names.size(); ++i) {
        store.PlaylistNames().append(names.at(i));
        QStringList &slot = store.PlaylistRows(int(i));
        const qsizetype items = store.DbPlaylistItems(int(i)).size();
        slot.reserve(slot.size() + items);
        for (qsizetype k = 0; k < items; ++k)
            slot.append(kPlaceholder);
    }

    // Append every read row, column by column.
    TrackTable &tracks = store.TrackListHolder();
    const int firstRow = tracks.rowCount();
    for (const QString &column : kMovedColumns) {
        QStringList values = tracks.column(column);
        values.append(temp.column(column));
        tracks.setColumn(column, values);
    }

    // Each row claims the first item of each playlist that carries its key; when two rows
    // share a key, the later row claims it last and keeps it.
    const QStringList &keys = temp.column(TrackColumn::UID);
    QHash<QString, int> rowOfKey;
    rowOfKey.reserve(keys.size());
    for (qsizetype r = 0; r < keys.size(); ++r)
        rowOfKey.insert(keys.at(r), firstRow + int(r));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QStringList &items = store.DbPlaylistItems(int(i));
        QStringList &slot = store.PlaylistRows(int(i));
        const qsizetype offset = slot.size() - items.size();
        QSet<QString> claimed;
        for (qsizetype k = 0; k < items.size(); ++k) {
            const QString &key = items.at(k);
            if (claimed.contains(key))
                continue;
            claimed.insert(key);
            const auto row = rowOfKey.constFind(key);
            if (row != rowOfKey.cend())
                slot[offset + k] = QString::number(row.value());
        }
    }
}

void RemoveDeadLinks(TrackStore &store, Ui &ui)
{
    ui.addLogLine(Msg(u"Searching for bad links..."));

    const QStringList &fileNames = store.TrackListHolder().column(TrackColumn::FileName);
    std::vector<int> dead;
    for (qsizetype r = 0; r < fileNames.size(); ++r) {
        if (!Exists(fileNames.at(r)))
            dead.push_back(int(r));
    }
    store.DeleteTracks(dead, false);

    const int rows = store.TrackCount();
    for (QStringList &slot : store.AllPlaylistRows()) {
        slot.removeIf([rows](const QString &item) {
            bool ok = false;
            const int row = item.toInt(&ok);
            return !ok || row > rows - 1;
        });
    }
}

void CheckForDeadFiles(TrackStore &store, Ui &ui)
{
    RemoveDeadLinks(store, ui);
    ui.refreshViews();
}
