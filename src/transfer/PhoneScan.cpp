#include "PhoneScan.h"

#include "PhoneDatabaseLoad.h"
#include "i18n/MessageTexts.h"
#include "intake/AacTrack.h"
#include "intake/Mp3Track.h"
#include "intake/MusicFiles.h"
#include "intake/TracklistLookup.h"
#include "phonedb/ThreadBuildDB.h"
#include "platform/DriveTable.h"
#include "platform/FolderDeletion.h"
#include "platform/SystemVolumes.h"
#include "platform/Ui.h"
#include "trackstore/Playlists.h"
#include "trackstore/TrackStore.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// How often a long file search lets the window repaint.
constexpr qint64 kBetweenFilesMs = 30;

QString DriveRoot(QChar drive)
{
    return QString(drive) + QLatin1String(":\\");
}

QString CardNotReachableText(QChar drive)
{
    if (drive.isNull())
        return Msg(u"no_phone_drive");
    return MsgWith(u"card_unreachable", QString(drive));
}

QString CardLostText(QChar drive)
{
    return MsgWith(u"card_gone_during_scan", QString(drive));
}

} // namespace

// Marks a reading command as running for its whole length, whichever way it returns.
class PhoneScan::RunGuard
{
public:
    explicit RunGuard(bool &running)
        : running_(running)
    {
        running_ = true;
    }
    ~RunGuard() { running_ = false; }
    RunGuard(const RunGuard &) = delete;
    RunGuard &operator=(const RunGuard &) = delete;

private:
    bool &running_;
};

PhoneScan::PhoneScan(TrackStore &store, Ui &ui, PhoneScanHost &host)
    : store_(store)
    , ui_(ui)
    , host_(host)
{
}

bool PhoneScan::IsFloppyDrive(QChar drive)
{
    const QChar letter = drive.toUpper();
    return letter == u'A' || letter == u'B';
}

QStringList PhoneScan::SearchedFolders(QChar drive)
{
    const QString root = DriveRoot(drive.toUpper());
    return {root + QLatin1String("iTunes\\"), root + QLatin1String("mobile\\"), root};
}

void PhoneScan::ResetStore(TrackStore &store)
{
    ResetPlaylists(store);
    TrackStore::ClearTracks(store.TrackListHolder());
    TrackStore::ClearTracks(store.DeletedHolder());
    // The tracklist is read from the phone afresh; what a removal left for the next update is
    // gone with it.
    store.SetPhoneDatabaseOutdated(false);
}

bool PhoneScan::refused(QChar drive)
{
    if (IsFloppyDrive(drive)) {
        ui_.warn(Msg(u"no_floppy"));
        return true;
    }
    // An unassigned letter or a card that is gone: stop before anything is emptied, so the
    // tracklist in the window is not traded for nothing.
    if (!DriveIsReachable(drive)) {
        ui_.warn(CardNotReachableText(drive));
        return true;
    }
    return false;
}

bool PhoneScan::cardLost(QChar drive)
{
    if (DriveIsReachable(drive))
        return false;
    const QString text = CardLostText(drive);
    ui_.addLogLine(text);
    ui_.warn(text);
    return true;
}

void PhoneScan::ResetProgram()
{
    host_.resetWindow();
    ResetStore(store_);
    ui_.refreshViews();
}

bool PhoneScan::ScanMobile(QChar drive, const Options &options)
{
    if (running_ || refused(drive))
        return false;
    RunGuard guard(running_);
    drive = drive.toUpper();

    host_.setTrackListEnabled(false);
    host_.setPanelOpen(PhoneScanHost::Panel::Log, true);
    ResetProgram();

    // The load's error ends the scan; the log stays open to show what happened.
    bool complete = !options.readDB || loadDatabase(drive);
    // A card that went away would make every track look dead: keep what was read instead.
    if (complete && cardLost(drive))
        complete = false;
    if (complete)
        RemoveDeadLinks(store_, ui_);
    if (complete && options.readFiles) {
        complete = addCardFiles(drive, options.intake);
        finishFileScan();
    }

    if (complete) {
        ui_.addLogLine(Msg(u"Scan_complete"));
        host_.setPanelOpen(PhoneScanHost::Panel::Log, false);
    }
    ui_.refreshViews();
    host_.setTrackListEnabled(true);
    return true;
}

bool PhoneScan::ReadDatabase(QChar drive)
{
    if (running_ || refused(drive))
        return false;
    RunGuard guard(running_);
    drive = drive.toUpper();

    host_.setPanelOpen(PhoneScanHost::Panel::Log, true);
    ResetProgram();
    if (!loadDatabase(drive)) {
        ui_.refreshViews();
        return true;
    }
    if (!cardLost(drive))
        RemoveDeadLinks(store_, ui_);
    ui_.refreshViews();
    host_.setPanelOpen(PhoneScanHost::Panel::Playlists, true);
    return true;
}

bool PhoneScan::loadDatabase(QChar drive)
{
    const QString database = DatabasePath(drive);
    if (!QFileInfo::exists(HostPath(database)))
        return true; // no database: the tracklist comes from the files alone
    const PhoneLoadResult load = LoadPhoneDatabase(store_, ui_, database, drive, databaseSink_);
    if (load.ok())
        return true;
    ui_.addLogLine(load.error);
    ui_.warn(load.error);
    return false;
}

bool PhoneScan::ScanForFiles(QChar drive, const IntakeSettings &intake)
{
    if (running_)
        return false;
    RunGuard guard(running_);
    if (!refused(drive)) {
        host_.setTrackListEnabled(false);
        addCardFiles(drive.toUpper(), intake);
        host_.setTrackListEnabled(true);
    }
    finishFileScan();
    return true;
}

bool PhoneScan::addCardFiles(QChar drive, const IntakeSettings &intake)
{
    // The overall bar is left empty however the search ends.
    const auto clearBar = qScopeGuard([this] { ui_.setProgress(Ui::Bar::Overall, 0, 1); });
    TracklistLookup tracklist(store_);
    TrackTable &tracks = store_.TrackListHolder();
    const QStringList places = SearchedFolders(drive);
    QElapsedTimer sinceEvents;
    sinceEvents.start();

    for (qsizetype place = 0; place < places.size(); ++place) {
        host_.betweenFiles();
        sinceEvents.restart();
        if (cardLost(drive))
            return false;
        QStringList paths;
        if (place < 2) {
            CollectMusicFiles(places.at(place), paths);
        } else {
            // The root folder alone: every entry whose extension begins with "m".
            ListFilesByExtension(places.at(place), QStringLiteral("m*"), paths);
            for (QString &name : paths)
                name.prepend(places.at(place));
        }

        for (qsizetype i = 0; i < paths.size(); ++i) {
            const QString &path = paths.at(i);
            if (sinceEvents.elapsed() >= kBetweenFilesMs) {
                // A card with thousands of files takes a while: show how far this folder is.
                ui_.setProgress(Ui::Bar::Overall, int(i), int(paths.size()));
                host_.betweenFiles();
                sinceEvents.restart();
            }
            const MusicKind kind = MusicKindOf(path);
            if (kind == MusicKind::Other || tracklist.contains(path))
                continue;
            // A file listed a moment ago and gone now: either it was deleted, and gets no row,
            // or the card went away, and the scan stops.
            if (!QFileInfo::exists(HostPath(path))) {
                if (cardLost(drive))
                    return false;
                continue;
            }
            if (kind == MusicKind::Mp3) {
                AddMp3Track(store_, tracks, path);
            } else {
                QString error;
                // An unreadable AAC file ends the search quietly; the rows added so far stay.
                if (!AddAacTrack(store_, tracks, path, intake, &error))
                    return true;
            }
            tracklist.add(path);
        }
    }
    return true;
}

void PhoneScan::finishFileScan()
{
    RebuildAllMusic(store_);
    if (!store_.PlaylistNames().isEmpty())
        store_.SetSelectedPlaylist(0);
    ui_.refreshViews();
}

void PhoneScan::DeletePhoneDatabase(QChar drive)
{
    const QString folder = HostPath(DriveRoot(drive.toUpper()) + QLatin1String("iTunes\\iTunes_Control\\iTunes"));
    // An unassigned letter maps to nothing; never let that become a relative path.
    if (drive.isNull() || folder.isEmpty()) {
        ui_.warn(CardNotReachableText(drive));
        return;
    }
    const QStringList left = DeleteFolderTree(folder);
    if (!left.isEmpty())
        ui_.warn(MsgWith(u"database_files_not_deleted", left.join(u'\n')));
}
