#include "PhoneScan.h"

#include "PhoneDatabaseLoad.h"
#include "i18n/MessageTexts.h"
#include "intake/AacTrack.h"
#include "intake/Mp3Track.h"
#include "intake/MusicFiles.h"
#include "intake/TracklistLookup.h"
#include "phonedb/ThreadBuildDB.h"
#include "platform/DriveTable.h"
#include "platform/FilePaths.h"
#include "platform/FolderDeletion.h"
#include "platform/PathPresence.h"
#include "platform/SystemVolumes.h"
#include "platform/Ui.h"
#include "trackstore/Playlists.h"
#include "trackstore/TrackStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>

#include <optional>
#include <thread>
#include <vector>

namespace {

// How often the search for files shows how far it is.
constexpr qint64 kProgressMs = 50;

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

// The Ui port as the worker sees it: log lines and progress go to the user-interface thread in
// the order they were made, warnings wait for the end of the run (the run stops after each of
// them), and nothing is asked.
class RelayUi : public Ui
{
public:
    RelayUi(QObject &owner, Ui &target)
        : owner_(owner)
        , target_(target)
    {
    }

    struct Warning
    {
        QString text;
        Kind kind;
    };
    QList<Warning> warnings;

    Answer ask(const QString &, bool, Kind) override { return Answer::No; }
    void warn(const QString &text, Kind kind) override { warnings.append({text, kind}); }
    std::optional<QString> askText(const QString &, const QString &, const QString &) override { return {}; }
    QStringList pickFiles(const QString &, const QString &) override { return {}; }
    QString pickFolder(const QString &) override { return {}; }
    QString pickSaveFile(const QString &, const QString &) override { return {}; }
    void addLogLine(const QString &message) override
    {
        Ui *target = &target_;
        post([target, message] { target->addLogLine(message); });
    }
    void setProgress(Bar bar, int value, int maximum) override
    {
        Ui *target = &target_;
        post([target, bar, value, maximum] { target->setProgress(bar, value, maximum); });
    }
    void refreshViews() override {}

    // Runs `step` on the owner's thread after everything posted before it.
    template <typename Step> void post(Step step)
    {
        QMetaObject::invokeMethod(&owner_, std::move(step), Qt::QueuedConnection);
    }

private:
    QObject &owner_;
    Ui &target_;
};

} // namespace

// One reading command: what it was asked, the copy of the store it works on, and how it ended.
struct PhoneScan::Job
{
    Job(QObject &owner, Ui &ui)
        : ui(owner, ui)
    {
    }

    Command command = Command::Scan;
    QChar drive;
    Options options;
    RunGate::Ticket ticket;
    std::optional<iTunesDB::DatabaseReadSink> sink;
    TrackStore store;
    RelayUi ui;
    std::atomic<bool> abort{false};

    // Set by the worker.
    bool complete = false;
    bool loaded = true;
};

namespace {

bool CardLost(QChar drive, Ui &ui)
{
    if (DriveIsReachable(drive))
        return false;
    const QString text = MsgWith(u"card_gone_during_scan", QString(drive));
    ui.addLogLine(text);
    ui.warn(text);
    return true;
}

// Loads the card's database when it has one; false, with the error shown, when it failed. A
// database that could not be read whole is named in a warning, and the command goes on.
bool LoadDatabase(TrackStore &store, Ui &ui, QChar drive, const iTunesDB::DatabaseReadSink *sink)
{
    const QString database = DatabasePath(drive);
    if (!QFileInfo::exists(HostPath(database)))
        return true; // no database: the tracklist comes from the files alone
    const PhoneLoadResult load = LoadPhoneDatabase(store, ui, database, drive, sink);
    if (!load.damage.isEmpty())
        ui.warn(load.damage);
    if (load.ok())
        return true;
    ui.addLogLine(load.error);
    ui.warn(load.error);
    return false;
}

// One search of the card's folders: each real folder is searched once, by its own path where
// the search reaches it so. A folder link to the card's root or into \iTunes\ or \mobile\
// would list the same files again under a second path, so it is not followed, and the root
// counts as searched (its files are listed by their own paths); a link to a folder outside
// those is followed once.
FolderSearch CardSearch(const QStringList &places)
{
    const auto canonical = [](const QString &place) { return QFileInfo(HostPath(place)).canonicalFilePath(); };
    const QString root = canonical(places.at(2));
    QStringList trees = {canonical(places.at(0)), canonical(places.at(1))};
    trees.removeAll(QString());
    FolderSearch search;
    if (!root.isEmpty())
        search.visited.insert(root);
    search.followsLinkTo = [root, trees](const QString &target) {
        if (target.isEmpty() || target.compare(root, Qt::CaseInsensitive) == 0)
            return false;
        for (const QString &tree : trees) {
            if (target.startsWith(tree, Qt::CaseInsensitive) &&
                (target.size() == tree.size() || target.at(tree.size()) == u'/'))
                return false;
        }
        return true;
    };
    return search;
}

// The music files of one searched folder: the first two with their subfolders, the root
// folder alone (every entry whose extension begins with "m"). `search` is shared by the
// folders of one scan.
QStringList ListSearchedFolder(const QStringList &places, qsizetype place, FolderSearch &search)
{
    QStringList paths;
    if (place < 2) {
        CollectMusicFiles(places.at(place), paths, search);
    } else {
        ListFilesByExtension(places.at(place), QStringLiteral("m*"), paths);
        for (QString &name : paths)
            name.prepend(places.at(place));
    }
    return paths;
}

// The listings of every searched folder, made on a thread of their own while the database
// loads: the search itself then only compares. The folders that hold music files are listed
// for the dead-link check as well, since the tracklist's files are mostly among them.
class FolderListing
{
public:
    explicit FolderListing(QChar drive)
        : places_(PhoneScan::SearchedFolders(drive))
        , lists_(size_t(places_.size()))
        , thread_([this] {
            FolderSearch search = CardSearch(places_);
            for (qsizetype place = 0; place < places_.size(); ++place)
                lists_[size_t(place)] = ListSearchedFolder(places_, place, search);
            listMusicFolders();
        })
    {
    }
    ~FolderListing() { wait(); }
    FolderListing(const FolderListing &) = delete;
    FolderListing &operator=(const FolderListing &) = delete;

    // The listings, once made; a folder's list is taken, not copied.
    std::vector<QStringList> &lists()
    {
        wait();
        return lists_;
    }

    // The dead-link check's listings of the music folders, once made.
    PathPresence &presence()
    {
        wait();
        return presence_;
    }

private:
    void wait()
    {
        if (thread_.joinable())
            thread_.join();
    }

    void listMusicFolders()
    {
        QStringView last;
        for (const QStringList &paths : lists_) {
            for (const QString &path : paths) {
                const QStringView folder = QStringView(path).chopped(FilePaths::FileNameView(path).size());
                if (folder == last)
                    continue;
                last = folder;
                presence_.listAhead(folder.toString());
            }
        }
    }

    QStringList places_;
    std::vector<QStringList> lists_;
    PathPresence presence_;
    std::thread thread_;
};

// Adds the card's music files that the tracklist lacks. `listed` holds the searched folders'
// listings when they were made beforehand; without it each folder is listed in turn.
bool AddCardFiles(TrackStore &store, Ui &ui, QChar drive, const IntakeSettings &intake, const std::atomic<bool> &abort,
                  std::vector<QStringList> *listed = nullptr)
{
    // The overall bar is left empty however the search ends.
    const auto clearBar = qScopeGuard([&ui] { ui.setProgress(Ui::Bar::Overall, 0, 1); });
    TracklistLookup tracklist(store);
    TrackTable &tracks = store.TrackListHolder();
    const QStringList places = PhoneScan::SearchedFolders(drive);
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    int added = 0;
    FolderSearch search = CardSearch(places);

    const auto aborted = [&](qsizetype place) {
        if (!abort.load(std::memory_order_relaxed))
            return false;
        ui.addLogLine(MsgCount(u"scan_aborted", added, {places.at(place), QString::number(added)}));
        return true;
    };

    for (qsizetype place = 0; place < places.size(); ++place) {
        if (aborted(place) || CardLost(drive, ui))
            return false;
        const QStringList paths = listed && size_t(place) < listed->size() ? std::move((*listed)[size_t(place)])
                                                                           : ListSearchedFolder(places, place, search);

        for (qsizetype i = 0; i < paths.size(); ++i) {
            if (aborted(place))
                return false;
            const QString &path = paths.at(i);
            if (sinceProgress.elapsed() >= kProgressMs) {
                // A card with thousands of files takes a while: show how far this folder is.
                ui.setProgress(Ui::Bar::Overall, int(i), int(paths.size()));
                sinceProgress.restart();
            }
            const MusicKind kind = MusicKindOf(path);
            if (kind == MusicKind::Other || tracklist.contains(path))
                continue;
            // A file listed a moment ago and gone now: either it was deleted, and gets no row,
            // or the card went away, and the scan stops.
            if (!QFileInfo::exists(HostPath(path))) {
                if (CardLost(drive, ui))
                    return false;
                continue;
            }
            if (kind == MusicKind::Mp3) {
                AddMp3Track(store, tracks, path);
            } else {
                QString error;
                // An unreadable AAC file ends the search quietly; the rows added so far stay.
                if (!AddAacTrack(store, tracks, path, intake, &error))
                    return true;
            }
            tracklist.add(path);
            ++added;
        }
    }
    return true;
}

// Swaps the phone's part of `from` and `to`; with `whole` off only the tracklist and the
// playlist slots (what a search for files changes). The media library stays. `from` is left
// with the old content, so that freeing it need not hold up this thread.
void SwapPhoneContent(TrackStore &to, TrackStore &from, bool whole)
{
    std::swap(to.TrackListHolder(), from.TrackListHolder());
    std::swap(to.AllPlaylistRows(), from.AllPlaylistRows());
    to.SetSelectedPlaylist(from.SelectedPlaylist());
    if (!whole)
        return;
    std::swap(to.TempStringHolder(), from.TempStringHolder());
    std::swap(to.DeletedHolder(), from.DeletedHolder());
    std::swap(to.AllDbPlaylistItems(), from.AllDbPlaylistItems());
    to.DbReaderState() = from.DbReaderState();
    std::swap(to.PlaylistNames(), from.PlaylistNames());
    to.SetPhoneDatabaseOutdated(from.PhoneDatabaseOutdated());
}

} // namespace

PhoneScan::PhoneScan(TrackStore &store, Ui &ui, QObject *parent)
    : QObject(parent)
    , store_(store)
    , ui_(ui)
{
    worker_.setMaxThreadCount(1);
    worker_.setExpiryTimeout(-1);
}

PhoneScan::~PhoneScan()
{
    if (job_)
        job_->abort = true;
    worker_.waitForDone();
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

void PhoneScan::ResetProgram()
{
    emit windowReset();
    ResetStore(store_);
    ui_.refreshViews();
}

bool PhoneScan::ScanMobile(QChar drive, const Options &options, RunGate::Ticket ticket)
{
    if (running() || refused(drive))
        return false;
    return start(Command::Scan, drive, options, std::move(ticket));
}

bool PhoneScan::ReadDatabase(QChar drive, RunGate::Ticket ticket)
{
    if (running() || refused(drive))
        return false;
    return start(Command::Read, drive, {}, std::move(ticket));
}

bool PhoneScan::ScanForFiles(QChar drive, const IntakeSettings &intake, RunGate::Ticket ticket)
{
    if (running())
        return false;
    if (refused(drive)) {
        FinishFileScan(store_);
        ui_.refreshViews();
        return true;
    }
    Options options;
    options.intake = intake;
    return start(Command::Files, drive, options, std::move(ticket));
}

bool PhoneScan::start(Command command, QChar drive, const Options &options, RunGate::Ticket ticket)
{
    job_ = std::make_shared<Job>(*this, ui_);
    Job &job = *job_;
    job.command = command;
    job.drive = drive.toUpper();
    job.options = options;
    job.ticket = std::move(ticket);
    if (databaseSink_)
        job.sink = *databaseSink_;
    // A copy shares the store's values until the worker changes them.
    job.store = store_;

    ui_.lockTrackList(true);
    ui_.setAbortAvailable(true);
    if (command != Command::Files)
        ui_.setPanelOpen(Ui::Panel::Log, true);

    worker_.start([this, job = job_] {
        Work(*job);
        job->ui.post([this] { finish(); });
    });
    return true;
}

void PhoneScan::Work(Job &job)
{
    TrackStore &store = job.store;
    Ui &ui = job.ui;
    const iTunesDB::DatabaseReadSink *sink = job.sink ? &*job.sink : nullptr;
    switch (job.command) {
    case Command::Scan: {
        std::optional<FolderListing> listing;
        if (job.options.readFiles)
            listing.emplace(job.drive);
        ResetStore(store);
        // The load's error ends the scan; the log stays open to show what happened.
        bool complete = !job.options.readDB || LoadDatabase(store, ui, job.drive, sink);
        // A card that went away would make every track look dead: keep what was read instead.
        if (complete && CardLost(job.drive, ui))
            complete = false;
        if (complete && listing)
            RemoveDeadLinks(store, ui, listing->presence());
        else if (complete)
            RemoveDeadLinks(store, ui);
        if (complete && job.options.readFiles) {
            complete = AddCardFiles(store, ui, job.drive, job.options.intake, job.abort, &listing->lists());
            FinishFileScan(store);
        }
        job.complete = complete;
        break;
    }
    case Command::Read:
        ResetStore(store);
        job.loaded = LoadDatabase(store, ui, job.drive, sink);
        if (job.loaded && !CardLost(job.drive, ui))
            RemoveDeadLinks(store, ui);
        break;
    case Command::Files:
        AddCardFiles(store, ui, job.drive, job.options.intake, job.abort);
        FinishFileScan(store);
        break;
    }
}

void PhoneScan::finish()
{
    worker_.waitForDone();
    std::shared_ptr<Job> job = std::move(job_);

    if (job->command != Command::Files)
        emit windowReset();
    SwapPhoneContent(store_, job->store, job->command != Command::Files);
    for (const RelayUi::Warning &warning : std::as_const(job->ui.warnings))
        ui_.warn(warning.text, warning.kind);
    if (job->command == Command::Scan && job->complete) {
        ui_.addLogLine(Msg(u"Scan_complete"));
        ui_.setPanelOpen(Ui::Panel::Log, false);
    }
    ui_.refreshViews();
    ui_.setAbortAvailable(false);
    ui_.lockTrackList(false);
    if (job->command == Command::Read && job->loaded)
        ui_.setPanelOpen(Ui::Panel::Playlists, true);
    completed_ = job->command == Command::Scan ? job->complete : job->command != Command::Read || job->loaded;
    // The run gate opens here, before the listeners learn of the end.
    job->ticket.release();
    // A large card's old tracklist takes a while to free: the worker does it, before it starts
    // another command.
    worker_.start([job = std::move(job)] {});
    emit finished();
}

void PhoneScan::Abort()
{
    if (!job_ || job_->abort.exchange(true))
        return;
    if (!job_->ticket.command().isEmpty())
        ui_.addLogLine(MsgWith(u"abort_stops", job_->ticket.command()));
}

void PhoneScan::waitForFinished()
{
    if (!job_)
        return;
    worker_.waitForDone();
    // The worker's log lines and its end are waiting for this object: deliver them in order.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void PhoneScan::FinishFileScan(TrackStore &store)
{
    RebuildAllMusic(store);
    if (!store.PlaylistNames().isEmpty())
        store.SetSelectedPlaylist(0);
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
