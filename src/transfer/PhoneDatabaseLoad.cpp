#include "PhoneDatabaseLoad.h"

#include "i18n/MessageTexts.h"
#include "phonedb/PlayCounts.h"
#include "platform/DriveTable.h"
#include "platform/FilePaths.h"
#include "platform/PathPresence.h"
#include "platform/Ui.h"
#include "trackstore/Playlists.h"
#include "trackstore/TrackStore.h"

#include <QFileInfo>
#include <QHash>

#include <QThread>

namespace {

// What a playlist item holds until a track claims it.
const QString kPlaceholder = QStringLiteral(" ");

// The columns a read track brings into the tracklist.
const QStringList kMovedColumns = {TrackColumn::Artist,  TrackColumn::Title, TrackColumn::Album,    TrackColumn::Size,
                                   TrackColumn::BitRate, TrackColumn::Time,  TrackColumn::FileName, TrackColumn::UID};

} // namespace

QString PlayCountsPath(const QString &databasePath)
{
    return FilePaths::FolderPart(databasePath) + QStringLiteral("Play Counts");
}

PhoneLoadResult LoadPhoneDatabase(TrackStore &store, Ui &ui, const QString &path, QChar phoneDrive,
                                  const iTunesDB::DatabaseReadSink *sink)
{
    PhoneLoadResult result;

    ui.addLogLine(Msg(u"Reading iTunes database..."));
    const iTunesDB::DatabaseReadResult read = iTunesDB::ReadDatabase(path, store, phoneDrive, sink);
    if (!read.ok() && !read.damaged) {
        // Nothing was read: the playlists stay as the reset left them, All Music first.
        result.error = read.error;
        StartWithAllMusic(store, false);
        return result;
    }
    if (!read.whole()) {
        // A damaged database gives what it holds before the damage; the music files on the card
        // and the copy kept before the next update make up for the rest.
        const QString why = read.ok() ? MsgWith(u"database_empty", path) : read.error;
        result.damage = MsgWith(u"database_damaged_goes_on", why);
        ui.addLogLine(result.damage);
    }
    if (read.droppedPlaylists > 0) {
        ui.addLogLine(MsgCount(u"playlists_not_read", read.droppedPlaylists));
    }

    ui.addLogLine(Msg(u"Building playlists..."));
    store.PlaylistNames().clear();
    MoveReadTracks(store);
    StartWithAllMusic(store, !read.whole());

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

void StartWithAllMusic(TrackStore &store, bool complete)
{
    QStringList &names = store.PlaylistNames();
    const bool added = names.isEmpty();
    if (added)
        names.append(Msg(u"All music")); // no playlist was read, so every slot is still empty
    if (!added && !complete)
        return;
    RebuildAllMusic(store);
    // Items that named no track stay out of All Music; the other playlists keep theirs until
    // RemoveDeadLinks.
    store.PlaylistRows(0).removeAll(kPlaceholder);
}

void MoveReadTracks(TrackStore &store)
{
    const TrackTable &temp = store.TempStringHolder();
    const QStringList &names = temp.column(TrackColumn::Playlists);

    // Append every read row, column by column; into an empty tracklist the read's columns are
    // taken over whole (shared, not copied value by value).
    TrackTable &tracks = store.TrackListHolder();
    const int firstRow = tracks.rowCount();
    for (const QString &column : kMovedColumns) {
        if (firstRow == 0) {
            tracks.setColumn(column, temp.column(column));
            continue;
        }
        QStringList values = tracks.column(column);
        values.append(temp.column(column));
        tracks.setColumn(column, values);
    }

    // Each row claims the first item of each playlist that carries its key; when two rows
    // share a key, the later row claims it last and keeps it.
    const QStringList &keys = temp.column(TrackColumn::UID);
    // The keys are numbers in text (TrackKey): the map holds the numbers.
    QHash<quint32, int> rowOfKey;
    rowOfKey.reserve(keys.size());
    for (qsizetype r = 0; r < keys.size(); ++r) {
        if (const std::optional<quint32> id = iTunesDB::TrackKeyId(keys.at(r)))
            rowOfKey.insert(*id, int(r));
    }
    // A key names one row, so a row claimed in a playlist stands for its key being claimed there.
    std::vector<int> claimedIn(size_t(keys.size()), -1);
    // The row numbers as text, made once and shared by every playlist that holds the row.
    std::vector<QString> rowTexts(size_t(keys.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        store.PlaylistNames().append(names.at(i));
        const QStringList &items = store.DbPlaylistItems(int(i));
        QStringList &slot = store.PlaylistRows(int(i));
        slot.reserve(slot.size() + items.size());
        for (const QString &key : items) {
            const std::optional<quint32> id = iTunesDB::TrackKeyId(key);
            const auto found = id ? rowOfKey.constFind(*id) : rowOfKey.cend();
            if (found == rowOfKey.cend() || claimedIn[size_t(found.value())] == int(i)) {
                slot.append(kPlaceholder);
                continue;
            }
            const size_t r = size_t(found.value());
            claimedIn[r] = int(i);
            if (rowTexts[r].isNull())
                rowTexts[r] = QString::number(firstRow + found.value());
            slot.append(rowTexts[r]);
        }
    }
}

void RemoveDeadLinks(TrackStore &store, Ui &ui)
{
    PathPresence presence;
    RemoveDeadLinks(store, ui, presence);
}

void RemoveDeadLinks(TrackStore &store, Ui &ui, PathPresence &presence)
{
    ui.addLogLine(Msg(u"Searching for bad links..."));

    const QStringList &fileNames = store.TrackListHolder().column(TrackColumn::FileName);
    const std::vector<bool> present = presence.existAll(fileNames, QThread::idealThreadCount());
    std::vector<int> dead;
    for (size_t r = 0; r < present.size(); ++r) {
        if (!present[r])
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
