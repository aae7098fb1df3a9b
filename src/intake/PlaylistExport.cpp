/*
 * Turns a playlist of the track store into an M3U8 file on the computer. Save walks the playlist's
 * row numbers and maps each row's file to a host path, written relative or absolute by
 * PlaylistFile::PathInList. Files with no host path are collected as left out. The text is written
 * in one piece through AtomicFile. SavePlaylistAs asks for the target, saves the selected playlist
 * and reports the outcome in the log and in warnings.
 */
#include "PlaylistExport.h"

#include "PlaylistFile.h"
#include "i18n/MessageTexts.h"
#include "platform/AtomicFile.h"
#include "platform/DriveTable.h"
#include "platform/FilePaths.h"
#include "platform/Ui.h"
#include "trackstore/TrackStore.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A Time value ("3:5", minutes and seconds) in seconds; -1 when it is no play time.
qint64 SecondsOfTime(const QString &time)
{
    const qsizetype colon = time.indexOf(u':');
    if (colon < 0)
        return -1;
    bool minutesOk = false;
    bool secondsOk = false;
    // "3:05" and "3:5" both give 3 × 60 + 5 = 185. "abc" and "-1:00" give -1, which the list
    // writes as an unknown length.
    const qint64 minutes = QStringView(time).left(colon).trimmed().toLongLong(&minutesOk);
    const qint64 seconds = QStringView(time).mid(colon + 1).trimmed().toLongLong(&secondsOk);
    if (!minutesOk || !secondsOk || minutes < 0 || seconds < 0)
        return -1;
    return minutes * 60 + seconds;
}

// What a player shows for a track: "artist - title", or the one of them there is.
QString ShownTitle(const QString &artist, const QString &title)
{
    // ("", "Song") gives "Song", ("Band", "") gives "Band", and both empty give an empty title.
    if (artist.isEmpty() || title.isEmpty())
        return artist.isEmpty() ? title : artist;
    return artist + QStringLiteral(" - ") + title;
}

} // namespace

namespace PlaylistExport {

Result Save(const TrackStore &store, int entry, const QString &listPath)
{
    Result result;
    const TrackTable &tracks = store.TrackListHolder();
    const QString folder = QFileInfo(listPath).absolutePath();
    // Shared by all entries, so each folder's volume is looked up once per save.
    QHash<QString, QString> volumes;
    QList<PlaylistFile::Entry> entries;
    // An entry outside the slots gives no rows, and the file then holds only its header.
    const QStringList items = entry >= 0 && entry < TrackStore::kSlotCount ? store.PlaylistRows(entry) : QStringList();
    for (const QString &item : items) {
        bool ok = false;
        const int row = item.toInt(&ok);
        // Items that are no row number, or lie past the table's end, are skipped without being
        // reported in leftOut.
        if (!ok || row < 0 || row >= tracks.rowCount())
            continue;
        const QString fileName = tracks.value(TrackColumn::FileName, row);
        const QString host = HostPath(fileName);
        if (host.isEmpty()) {
            result.leftOut << fileName;
            continue;
        }
        entries.append({PlaylistFile::PathInList(host, folder, &volumes),
                        SecondsOfTime(tracks.value(TrackColumn::Time, row)),
                        ShownTitle(tracks.value(TrackColumn::Artist, row), tracks.value(TrackColumn::Title, row))});
    }
    // An out-of-range entry gives an empty name, and M3u8 then writes no #PLAYLIST line.
    const QString name = store.PlaylistNames().value(entry);
    QString error;
    if (!AtomicFile::Write(listPath, PlaylistFile::M3u8(name, entries), &error)) {
        result.error = error;
        return result;
    }
    result.saved = true;
    result.written = int(entries.size());
    return result;
}

bool SavePlaylistAs(const TrackStore &store, Ui &ui)
{
    QString path =
        ui.pickSaveFile(Msg(u"save_playlist_as"), Msg(u"playlist_m3u8_filter") + QStringLiteral(" (*.m3u8)"));
    if (path.isEmpty())
        return false;
    // Only a name with no extension gets ".m3u8"; any other extension is kept as typed.
    if (FilePaths::Extension(path).isEmpty())
        path += QStringLiteral(".m3u8");
    const int selected = store.SelectedPlaylist();
    const QString name = store.PlaylistNames().value(selected);
    const QString shown = QDir::toNativeSeparators(path);
    const Result result = Save(store, selected, path);
    if (!result.saved) {
        ui.warn(MsgWith(u"playlist_not_saved", {name, result.error}));
        return false;
    }
    ui.addLogLine(MsgCount(u"playlist_saved", result.written, {name, shown, QString::number(result.written)}));
    if (!result.leftOut.isEmpty()) {
        const QStringList lines = {MsgCount(u"playlist_tracks_not_saved", result.leftOut.size(),
                                            {QString::number(result.leftOut.size()), shown})};
        // One warning holds the count line, then at most 30 file names and a line saying how many
        // more there are.
        ui.warn((lines + PlaylistFile::FirstLines(result.leftOut)).join(u'\n'));
    }
    return true;
}

} // namespace PlaylistExport
