#include "ThreadBuildDB.h"

#include "platform/AtomicFile.h"
#include "platform/DriveTable.h"
#include "i18n/MessageTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kDatabaseFolder = QStringLiteral(":\\iTunes\\iTunes_Control\\iTunes\\");
const QStringList kDatabaseFolderLevels = {QStringLiteral(":\\iTunes"), QStringLiteral(":\\iTunes\\iTunes_Control"),
                                           QStringLiteral(":\\iTunes\\iTunes_Control\\iTunes")};
// The converter's work files, removed before every build.
const QStringList kConverterWorkFiles = {QStringLiteral("c:\\temp.wav"), QStringLiteral("c:\\temp.mp3"),
                                         QStringLiteral("c:\\temp.m4a")};

bool CreateDatabaseFolders(QChar drive, QString *error)
{
    for (const QString &level : kDatabaseFolderLevels) {
        const QString path = QString(drive) + level;
        const QString host = HostPath(path);
        if (host.isEmpty() || !(QFileInfo(host).isDir() || QDir().mkdir(host))) {
            *error = QStringLiteral("Cannot create the folder %1").arg(path);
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
    job.texts = {Msg(u"Creating directories for iTunesDB"), Msg(u"Building iTunesDB"), Msg(u"Saving iTunesDB"),
                 Msg(u"Mobile updated!")};
    return job;
}

QString DatabasePath(QChar phoneDrive)
{
    return QString(phoneDrive) + kDatabaseFolder + QStringLiteral("iTunesDB");
}

bool ThreadBuildDBExecute(const BuildDbJob &job, const std::atomic<bool> &abortRequested, const BuildDbSink &sink,
                          QString *error)
{
    if (abortRequested)
        return true;
    if (sink.progressToMaximum)
        sink.progressToMaximum();

    for (const QString &workFile : kConverterWorkFiles) {
        const QString host = HostPath(workFile);
        if (!host.isEmpty())
            QFile::remove(host);
    }

    const QString driveRoot = HostPath(QString(job.phoneDrive) + QStringLiteral(":\\"));
    if (driveRoot.isEmpty() || !QFileInfo(driveRoot).isDir()) {
        *error = QStringLiteral("The phone's drive %1: is not available").arg(job.phoneDrive);
        return false;
    }
    if (!QFileInfo(HostPath(QString(job.phoneDrive) + kDatabaseFolder)).isDir()) {
        sink.log(job.texts.creatingDirectories);
        if (!CreateDatabaseFolders(job.phoneDrive, error))
            return false;
    }

    sink.log(job.texts.building);
    iTunesDB::BuildInput input;
    input.tracks = &job.tracks;
    input.playlistNames = job.playlistNames;
    input.playlistRows = &job.playlistRows;
    input.phoneDrive = job.phoneDrive;
    input.uploadPath = job.uploadPath;
    const iTunesDB::BuildResult built = iTunesDB::BuildDatabase(input);
    if (!built.ok()) {
        *error = built.error;
        return false;
    }

    sink.log(job.texts.saving);
    if (!AtomicFile::Write(HostPath(DatabasePath(job.phoneDrive)), built.bytes, error))
        return false;

    sink.log(job.texts.updated);
    return true;
}

ThreadBuildDB::ThreadBuildDB(const std::atomic<bool> &abortRequested, QObject *parent)
    : QObject(parent)
    , abortRequested_(abortRequested)
{
}

ThreadBuildDB::~ThreadBuildDB()
{
    // The finish step cannot run once this object is gone, so the thread is released here.
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

bool ThreadBuildDB::isRunning() const
{
    return thread_ != nullptr;
}

void ThreadBuildDB::wait()
{
    if (thread_)
        thread_->wait();
}

bool ThreadBuildDB::start(BuildDbJob job)
{
    if (isRunning())
        return false;

    auto outcome = std::make_shared<std::pair<bool, QString>>(true, QString());
    QThread *thread = QThread::create([this, job = std::move(job), outcome] {
        BuildDbSink sink;
        sink.log = [this](const QString &line) { emit logLine(line); };
        sink.progressToMaximum = [this] { emit progressToMaximum(); };
        outcome->first = ThreadBuildDBExecute(job, abortRequested_, sink, &outcome->second);
    });
    thread_ = thread;
    // Runs on this object's thread after the worker's own signals, so the log stays in order.
    connect(thread, &QThread::finished, this, [this, thread, outcome] {
        thread->deleteLater();
        thread_ = nullptr;
        emit finished(outcome->first, outcome->second);
    });
    thread->start();
    return true;
}
