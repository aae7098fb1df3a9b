#pragma once

#include "phonedb/iTunesDB.h"
#include "platform/WorkerOutcome.h"
#include "trackstore/TrackStore.h"

#include <QObject>
#include <QPointer>
#include <QThread>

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
    std::function<void()> progressToMaximum;
};

// The work of the build: abort check, removing the converter's work files, creating the
// database folders when missing, building, and writing the file atomically, with its log
// lines. Aborted, doing nothing, when `abortRequested` is set at the start; failed, writing
// nothing, when the build or the write failed. Any thread.
WorkerOutcome ThreadBuildDBExecute(const BuildDbJob &job, const std::atomic<bool> &abortRequested,
                                   const BuildDbSink &sink);

// The database build worker: runs ThreadBuildDBExecute on its own thread, with its own abort
// flag. Its signals reach receivers on the user-interface thread queued, in the order they were
// sent; its finish step logs an abort or a failure before it reports the outcome.
class ThreadBuildDB : public QObject
{
    Q_OBJECT

public:
    explicit ThreadBuildDB(QObject *parent = nullptr);
    ~ThreadBuildDB() override;

    // Starts a build; refused (false) while one runs.
    bool start(BuildDbJob job);
    bool isRunning() const;
    // Asks the running build to stop, or the next one when none runs: it then ends aborted
    // without writing. The request is used up when a build ends. Any thread.
    void requestAbort() { abortRequested_ = true; }
    // Blocks until the running build has ended (used at exit).
    void wait();

signals:
    void logLine(const QString &line);
    void progressToMaximum();
    // The build ended: written, aborted, or failed with the reason.
    void finished(const WorkerOutcome &outcome);

private:
    std::atomic<bool> abortRequested_{false};
    QPointer<QThread> thread_;
};
