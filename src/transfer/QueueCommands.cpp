#include "QueueCommands.h"

#include "RequiredBytes.h"
#include "UpdateDatabase.h"
#include "converter/QueueFile.h"
#include "i18n/MessageTexts.h"
#include "intake/AacTrack.h"
#include "intake/Mp3Track.h"
#include "intake/PhoneTracks.h"
#include "platform/DriveTable.h"
#include "platform/FilePaths.h"
#include "platform/SystemVolumes.h"
#include "platform/Ui.h"
#include "trackstore/Playlists.h"
#include "trackstore/TrackStore.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>

namespace QueueCommands {

namespace {

using namespace TrackColumn;

// The tracklist's values that come back with a row whose file could not be deleted.
const QStringList kRowColumns = {Artist, Title, Album, Time, Size, FileName, BitRate, UID, PlayCounts};

RemovedFile Removed(const TrackTable &tracks, int row)
{
    RemovedFile removed{tracks.value(FileName, row), {}};
    for (const QString &column : kRowColumns)
        removed.row.emplace_back(column, tracks.value(column, row));
    return removed;
}

// The rows DeleteAll or the played files remove; the phone's files among them go to `toDelete`.
std::vector<int> RowsToRemove(const TrackStore &store, Ui &ui, QueueFile &queue, const QStringList &files,
                              QChar phoneDrive, std::vector<RemovedFile> &toDelete)
{
    const TrackTable &tracks = store.TrackListHolder();
    std::vector<int> rows;
    if (queue.deleteAll()) {
        for (int row = tracks.rowCount() - 1; row >= 0; --row)
            rows.push_back(row);
    } else {
        // A played file: the row at the card path recorded for a key added by an earlier
        // processing, once the phone has played it. Only the record tells which card file is the
        // queued one: the card may hold an unrelated file of the same name, and the queued copy
        // may have got another name.
        QHash<QString, int> rowByPath;
        for (int row = tracks.rowCount() - 1; row >= 0; --row)
            rowByPath.insert(tracks.value(FileName, row).toCaseFolded(), row);
        QSet<int> taken;
        for (const QString &key : files) {
            if (queue.isQueued(key))
                continue;
            if (!queue.hasPlacement(key)) {
                // Named once: the empty record says there is nothing of it to remove.
                ui.addLogLine(MsgWith(u"queue_not_placed", key));
                queue.setPlacement(key, QString());
                continue;
            }
            const QString placement = queue.placement(key);
            if (placement.isEmpty())
                continue;
            const QString path = QString(phoneDrive) + u':' + placement;
            const int row = rowByPath.value(path.toCaseFolded(), -1);
            if (row < 0 || taken.contains(row) || tracks.value(PlayCounts, row).toInt() <= 0)
                continue;
            taken.insert(row);
            rows.push_back(row);
        }
        // Removed from the last row to the first.
        std::sort(rows.begin(), rows.end(), std::greater<>());
    }
    for (const int row : rows) {
        if (FilePaths::IsOnDrive(tracks.value(FileName, row), phoneDrive))
            toDelete.push_back(Removed(tracks, row));
    }
    return rows;
}

// The playlist entry named `name` (letter case ignored), -1 when there is none.
int PlaylistEntry(const TrackStore &store, const QString &name)
{
    const QStringList &names = store.PlaylistNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// Whether the card has room for what the update run will write and for the new database, as
// the update run measures it; a card whose free space cannot be measured counts as roomy, as
// the update run counts it.
bool Fits(const TrackStore &store, const UploadSettings &settings, const DriveSpaceSource &freeBytes)
{
    const QChar drive = settings.phoneDrive;
    const qint64 free = freeBytes ? freeBytes(drive) : DriveFreeBytes(drive);
    if (free < 0)
        return true;
    const qint64 needed =
        RequiredBytes(store.TrackListHolder(), drive, settings.autoEncode, settings.maxBitrate).bytes +
        UpdateDatabase::ReservedBytes(store, drive, settings.uploadPath);
    return needed <= free;
}

// The row of the queued file at `path` by its extension; nothing for another extension, a
// missing file or an AAC file that cannot be read (the last two named in the log). An MP3 file
// gets its row whatever it holds, as AddMp3Track gives it.
std::optional<TrackRow> ReadQueuedFile(Ui &ui, const QString &path, const UploadSettings &settings)
{
    const QString extension = FilePaths::LowerExtension(path);
    const bool mp3 = extension == QLatin1String(".mp3");
    const bool aac = extension == QLatin1String(".m4a") || extension == QLatin1String(".mp4");
    if (!mp3 && !aac)
        return std::nullopt;
    if (!QFileInfo::exists(HostPath(path))) {
        ui.addLogLine(MsgWith(u"queue_file_missing", path));
        return std::nullopt;
    }
    if (mp3)
        return ReadMp3Info(path).row;
    AacReadFailure failure;
    std::optional<TrackRow> row = ReadAacRow(path, settings.aacInfo, true, &failure);
    if (!row)
        ui.addLogLine(failure.text);
    return row;
}

} // namespace

bool CreateQueue(TrackStore &store, Ui &ui, QChar phoneDrive, const QString &dialogCaption)
{
    const QString chosen = ui.pickSaveFile(dialogCaption, QueueFile::kFilter);
    if (chosen.isEmpty())
        return false;
    QueueFile queue(QueueFile::WithExtension(chosen));
    if (!queue.load()) {
        ui.warn(MsgWith(u"queue_unreadable", {queue.path(), queue.error()}));
        return false;
    }

    const int selected = store.SelectedPlaylist();
    queue.setPlaylist(store.PlaylistNames().value(selected));
    queue.setDeleteAll(ui.ask(Msg(u"queue_del_all")) == Ui::Answer::Yes);
    const bool addToTrackList = ui.ask(Msg(u"queue_add_to_tracklist")) == Ui::Answer::Yes;
    queue.setAddToTrackList(addToTrackList && selected > 0);

    const TrackTable &tracks = store.TrackListHolder();
    QStringList leftOut;
    if (selected >= 0 && selected < TrackStore::kSlotCount) {
        for (const QString &item : store.PlaylistRows(selected)) {
            bool ok = false;
            const int row = item.toInt(&ok);
            if (!ok || row < 0 || row >= tracks.rowCount())
                continue;
            const QString path = tracks.value(FileName, row);
            if (FilePaths::IsOnDrive(path, phoneDrive))
                continue;
            if (QueueFile::CanHoldPath(path))
                queue.setQueued(path, true);
            else
                leftOut << path;
        }
    }
    if (!queue.save()) {
        ui.warn(MsgWith(u"queue_not_saved", {queue.path(), queue.error()}));
        return false;
    }
    if (!leftOut.isEmpty())
        ui.warn(Msg(u"queue_paths_left_out") + u'\r' + leftOut.join(u'\r'));
    // A notice to confirm, not a warning: the queue was made.
    ui.warn(Msg(u"queue_created"), Ui::Kind::Confirmation);
    return true;
}

namespace {

// What processing `queue` will do, said before anything changes: with DeleteAll, first every
// track leaves the phone; then the queued files join `playlist`.
QString QueueQuestion(const QueueFile &queue, const QString &playlist)
{
    QStringList sentences;
    if (queue.deleteAll())
        sentences << Msg(u"queue_will_delete_all");
    sentences << MsgWith(u"queue_will_add", playlist) << Msg(u"queue_ok_or_cancel");
    return sentences.join(u' ');
}

// Reads the queue file at `chosen` and asks whether to process it. False, after saying why,
// when it cannot be read, queues nothing or finds no room for its playlist; false too when the
// user cancels. Nothing has changed by then.
bool OpenQueue(const TrackStore &store, Ui &ui, QueueFile &queue, const QString &chosen)
{
    QFile probe(HostPath(chosen));
    if (!probe.open(QIODevice::ReadOnly)) {
        ui.warn(MsgWith(u"queue_unreadable", {chosen, probe.errorString()}));
        return false;
    }
    probe.close();
    if (!queue.load()) {
        ui.warn(MsgWith(u"queue_unreadable", {chosen, queue.error()}));
        return false;
    }
    const QStringList files = queue.files();
    if (files.isEmpty()) {
        ui.warn(MsgWith(u"queue_empty", chosen));
        return false;
    }
    const QString playlist = queue.playlist(Msg(u"All music"));
    if (PlaylistEntry(store, playlist) < 0 && store.PlaylistNames().size() >= TrackStore::kSlotCount) {
        ui.warn(MsgWith(u"queue_no_playlist_room", playlist));
        return false;
    }
    return ui.confirmList(QueueQuestion(queue, playlist), files);
}

// Selects the playlist named `name`, made when there is none; returns its entry.
int TakePlaylist(TrackStore &store, const QString &name)
{
    int entry = PlaylistEntry(store, name);
    if (entry < 0) {
        store.PlaylistNames() << name;
        entry = int(store.PlaylistNames().size()) - 1;
        store.PlaylistRows(entry).clear();
    }
    store.SetSelectedPlaylist(entry);
    return entry;
}

// Adds the queued files not yet in the tracklist to it and to the playlist `entry`, until the
// card in `phoneDrive` would be full; the file that does not fit stays queued. Returns the files
// added.
std::vector<AddedFile> AddQueuedFiles(TrackStore &store, Ui &ui, QueueFile &queue, const QStringList &files, int entry,
                                      QChar phoneDrive, const UploadSettings &settings,
                                      const DriveSpaceSource &freeBytes)
{
    std::vector<AddedFile> added;
    QSet<QString> inTracklist;
    for (const QString &fileName : store.TrackListHolder().column(FileName))
        inTracklist.insert(fileName.toCaseFolded());
    // A queued file the phone holds already is not added again (as every add does).
    PhoneTracks phone(store.TrackListHolder(), phoneDrive);
    const std::optional<int> conversionLimit = ConversionLimit(settings.autoEncode, settings.maxBitrate);
    for (const QString &key : files) {
        if (!queue.isQueued(key) || inTracklist.contains(key.toCaseFolded()))
            continue;
        queue.setQueued(key, false);
        const std::optional<TrackRow> row = ReadQueuedFile(ui, key, settings);
        if (!row) {
            // Never on the card: nothing of it is ever to be removed.
            queue.setPlacement(key, QString());
            continue;
        }
        const bool copiedAsIs = !conversionLimit || row->bitRate <= *conversionLimit;
        if (const std::optional<PhoneTracks::Match> match = phone.find(key, *row, copiedAsIs)) {
            // The phone's row goes into the playlist. This processing did not put that file on the
            // card, so no record names it: a later clean-up never deletes it.
            AddToPlaylist(store, QString::number(match->row), entry);
            ui.addLogLine(MsgWith(u"already_on_phone", {key, match->fileName}));
            queue.setPlacement(key, QString());
            continue;
        }
        AppendTrackRow(store, store.TrackListHolder(), key, *row);
        inTracklist.insert(key.toCaseFolded());
        store.PlaylistRows(entry) << QString::number(store.TrackCount() - 1);
        if (!Fits(store, settings, freeBytes)) {
            queue.setQueued(key, true);
            store.DeleteTrack(store.TrackCount() - 1, false);
            ui.addLogLine(MsgWith(u"skeeping_file", key));
            break;
        }
        added.push_back({key, store.TrackListHolder().rowId(store.TrackCount() - 1)});
    }
    return added;
}

} // namespace

Processed ProcessQueue(TrackStore &store, Ui &ui, const UploadSettings &settings, const DriveSpaceSource &freeBytes,
                       const QString &dialogCaption)
{
    Processed processed;
    const QChar drive = settings.phoneDrive.toUpper();
    if (drive.isNull() || !DriveIsReachable(drive)) {
        ui.warn(MsgWith(u"card_unreachable_update", drive.isNull() ? QStringLiteral("?") : QString(drive)));
        return processed;
    }
    const QString chosen = ui.pickFiles(dialogCaption, QueueFile::kFilter).value(0);
    if (chosen.isEmpty())
        return processed;
    QueueFile queue(chosen);
    if (!OpenQueue(store, ui, queue, chosen))
        return processed;
    const QStringList files = queue.files();

    // Clean-up: the rows leave now, their phone files once the new database is written.
    store.DeleteTracks(RowsToRemove(store, ui, queue, files, drive, processed.toDelete), false);
    const int entry = TakePlaylist(store, queue.playlist(Msg(u"All music")));
    processed.added = AddQueuedFiles(store, ui, queue, files, entry, drive, settings, freeBytes);

    // All Music follows the added rows, and the views show them.
    if (queue.addToTrackList())
        RebuildAllMusic(store);
    ui.refreshViews();

    // What was added is remembered whatever the update run does.
    if (!queue.save()) {
        ui.warn(MsgWith(u"queue_not_saved", {queue.path(), queue.error()}));
        processed.toDelete.clear();
        processed.added.clear();
        return processed;
    }
    processed.runUpdate = true;
    processed.queuePath = chosen;
    processed.phoneDrive = drive;
    return processed;
}

QStringList DeletePlayedFiles(TrackStore &store, Ui &ui, const std::vector<RemovedFile> &files)
{
    QStringList restored;
    for (const RemovedFile &file : files) {
        // The update may have put a file of the same name there again.
        if (store.TrackListHolder().findRow(FileName, file.path) >= 0)
            continue;
        const QString host = HostPath(file.path);
        if (host.isEmpty() || !QFileInfo::exists(host) || QFile::remove(host))
            continue;
        ui.addLogLine(MsgWith(u"queue_not_deleted", file.path));
        store.AppendTrack(store.TrackListHolder(), file.row);
        restored << file.path;
    }
    if (!restored.isEmpty()) {
        RebuildAllMusic(store);
        ui.refreshViews();
    }
    return restored;
}

void FinishQueue(TrackStore &store, Ui &ui, const Processed &processed, bool written)
{
    QSet<QString> gone;
    if (written) {
        const QStringList restored = DeletePlayedFiles(store, ui, processed.toDelete);
        for (const RemovedFile &file : processed.toDelete) {
            if (!restored.contains(file.path))
                gone.insert(file.path.toCaseFolded());
        }
    }
    if (processed.queuePath.isEmpty() || (processed.added.empty() && gone.isEmpty()))
        return;
    QueueFile queue(processed.queuePath);
    if (!queue.load()) {
        ui.warn(MsgWith(u"queue_unreadable", {queue.path(), queue.error()}));
        return;
    }
    const QString drive = QString(processed.phoneDrive) + u':';
    // A record of a file that left the phone would name whatever file gets its name next.
    for (const QString &key : queue.placedFiles()) {
        const QString placement = queue.placement(key);
        if (!placement.isEmpty() && gone.contains((drive + placement).toCaseFolded()))
            queue.setPlacement(key, QString());
    }
    const TrackTable &tracks = store.TrackListHolder();
    for (const AddedFile &added : processed.added) {
        const int row = tracks.rowOfId(added.id);
        const QString fileName = row >= 0 ? tracks.value(FileName, row) : QString();
        if (written && FilePaths::IsOnDrive(fileName, processed.phoneDrive))
            queue.setPlacement(added.key, fileName.mid(drive.size()));
        else
            queue.setQueued(added.key, true);
    }
    if (!queue.save())
        ui.warn(MsgWith(u"queue_not_saved", {queue.path(), queue.error()}));
}

} // namespace QueueCommands
