#pragma once

#include "phonedb/iTunesDB.h"
#include "platform/RowWorker.h"
#include "platform/WorkerOutcome.h"
#include "trackstore/TrackStore.h"

#include <atomic>
#include <functional>

// Everything the database build needs, copied from the track store on the user-interface
// thread so that the worker never reads a table the window may change.
struct BuildDbJob
{
    TrackTable tracks{TrackTable({})};
    QStringList playlistNames;
    TrackStore::Slots playlistRows;
    QChar phoneDrive;
    QString uploadPath;

    // The log texts, as the current language gives them when the job is made.
    struct Texts
    {
        QString creatingDirectories;
        QString building;
        QString saving;
        QString updated;
    } texts;

    static BuildDbJob FromStore(const TrackStore &store, QChar phoneDrive, const QString &uploadPath);
};

// The phone's database file: PhoneDrive + ":\iTunes\iTunes_Control\iTunes\iTunesDB".
QString DatabasePath(QChar phoneDrive);

// What the build reports while it works.
struct BuildDbSink
{
    std::function<void(const QString &)> log;
};

// The work of the build: abort check, creating the database folders when missing, building,
// and writing the file atomically, with its log lines. Aborted, doing nothing, when `abortRequested` is set at the
// start; failed, writing nothing, when the build or the write failed. Any thread.
WorkerOutcome ThreadBuildDBExecute(const BuildDbJob &job, const std::atomic<bool> &abortRequested,
                                   const BuildDbSink &sink);

// The database build worker: runs ThreadBuildDBExecute on its own thread (RowWorker). Its
// finish step logs an abort or a failure before it reports the outcome with `finished`
// (written, aborted, or failed with the reason; no files are counted).
class ThreadBuildDB : public RowWorker
{
    Q_OBJECT

public:
    using RowWorker::RowWorker;
    ~ThreadBuildDB() override;

    // Starts a build; refused (false) while one runs.
    bool start(BuildDbJob job);
    // Asks the running build to stop, or the next one when none runs: it then ends aborted
    // without writing. The request is used up when a build ends. Any thread.
    void requestAbort() { cancel(); }

protected:
    void bodyEnded(const WorkerOutcome &outcome) override;
};
