/*
 * Runs the phone database build off the user-interface thread. FromStore copies the store's
 * tracks, playlists and log texts into a job, and start() hands that job to a RowWorker thread.
 * ThreadBuildDBExecute then checks the drive, creates missing folders, builds the bytes and
 * replaces the database file in one atomic write. Log lines reach the window through the logLine
 * signal, emitted from the worker thread, and bodyEnded adds one more line for an abort or a
 * failure.
 */
#include "phonedb/ThreadBuildDB.h"

#include "i18n/MessageTexts.h"
#include "platform/AtomicFile.h"
#include "platform/DriveTable.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kDatabaseFolder = QStringLiteral(":\\iTunes\\iTunes_Control\\iTunes\\");
const QStringList kDatabaseFolderLevels = {QStringLiteral(":\\iTunes"), QStringLiteral(":\\iTunes\\iTunes_Control"),
                                           QStringLiteral(":\\iTunes\\iTunes_Control\\iTunes")};

bool CreateDatabaseFolders(QChar drive, QString *error)
{
    // Parents come first because QDir::mkdir creates only one level. An existing folder is
    // accepted, and the first level whose host path is empty or cannot be made stops the walk.
    for (const QString &level : kDatabaseFolderLevels) {
        const QString path = QString(drive) + level;
        const QString host = HostPath(path);
        if (host.isEmpty() || !(QFileInfo(host).isDir() || QDir().mkdir(host))) {
            *error = MsgWith(u"folder_not_created", path);
            return false;
        }
    }
    return true;
}

} // namespace

BuildDbJob BuildDbJob::FromStore(const TrackStore &store, QChar phoneDrive, const QString &uploadPath)
{
    BuildDbJob job;
    job.tracks = store.TrackListHolder();
    job.playlistNames = store.PlaylistNames();
    job.playlistRows = store.AllPlaylistRows();
    job.phoneDrive = phoneDrive;
    job.uploadPath = uploadPath;
    // The texts are translated here, on the calling thread, so the worker only carries finished
    // strings.
    job.texts = {Msg(u"Creating directories for iTunesDB"), Msg(u"Building iTunesDB"), Msg(u"Saving iTunesDB"),
                 Msg(u"Mobile updated!")};
    return job;
}

QString DatabasePath(QChar phoneDrive)
{
    return QString(phoneDrive) + kDatabaseFolder + QStringLiteral("iTunesDB");
}

WorkerOutcome ThreadBuildDBExecute(const BuildDbJob &job, const std::atomic<bool> &abortRequested,
                                   const BuildDbSink &sink)
{
    // Abort is checked only here, before any work; a request made after this point lets the build
    // and the write run to the end.
    if (abortRequested)
        return WorkerOutcome::Aborted();

    const QString driveRoot = HostPath(QString(job.phoneDrive) + QStringLiteral(":\\"));
    if (driveRoot.isEmpty() || !QFileInfo(driveRoot).isDir())
        return WorkerOutcome::Failed(MsgWith(u"phone_drive_unavailable", QString(job.phoneDrive)));
    // The folders are created only when the deepest level is missing.
    if (!QFileInfo(HostPath(QString(job.phoneDrive) + kDatabaseFolder)).isDir()) {
        sink.log(job.texts.creatingDirectories);
        QString error;
        if (!CreateDatabaseFolders(job.phoneDrive, &error))
            return WorkerOutcome::Failed(error);
    }

    sink.log(job.texts.building);
    iTunesDB::BuildInput input;
    input.tracks = &job.tracks;
    input.playlistNames = job.playlistNames;
    input.playlistRows = &job.playlistRows;
    input.phoneDrive = job.phoneDrive;
    input.uploadPath = job.uploadPath;
    const iTunesDB::BuildResult built = iTunesDB::BuildDatabase(input);
    if (!built.ok())
        return WorkerOutcome::Failed(built.error);

    sink.log(job.texts.saving);
    QString error;
    // This step is reached only after a successful build. The file is written through AtomicFile,
    // which renames a complete temporary file over the old one.
    if (!AtomicFile::Write(HostPath(DatabasePath(job.phoneDrive)), built.bytes, &error, FullDrive::Medium::Card))
        return WorkerOutcome::Failed(error);

    sink.log(job.texts.updated);
    return WorkerOutcome::Done();
}

ThreadBuildDB::~ThreadBuildDB()
{
    // A build that has begun writes to its end; the body uses this object, so it ends first.
    wait();
}

bool ThreadBuildDB::start(BuildDbJob job)
{
    if (isRunning())
        return false;
    // A request made while no build ran stops this one before it writes anything.
    const bool abortedEarly = cancelFlag();
    return launch([this, job = std::move(job), abortedEarly] {
        if (abortedEarly)
            return WorkerOutcome::Aborted();
        BuildDbSink sink;
        // The sink runs on the worker thread, and each line leaves it as a logLine signal.
        sink.log = [this](const QString &line) { emit logLine(line); };
        return ThreadBuildDBExecute(job, cancelFlag(), sink);
    });
}

void ThreadBuildDB::bodyEnded(const WorkerOutcome &outcome)
{
    // A completed build adds nothing here, since its own log lines already reported each step.
    if (outcome.aborted())
        emit logLine(Msg(u"build_aborted"));
    else if (outcome.failed())
        emit logLine(MsgWith(u"build_failed", outcome.reason()));
}
