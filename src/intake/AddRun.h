#pragma once

#include "FileIntake.h"
#include "platform/RunGate.h"

#include <QObject>

#include <memory>

class QThread;

// Runs the add commands ("Add file(s)...", "Add directory..." and dropped files, into the
// tracklist or the media library) on a worker thread: the worker searches the folder and reads
// the files, and this thread appends their rows to the store in batches, with progress on the
// overall bar. The run holds its run gate ticket, locks the track list and offers Abort until it
// ends; Abort stops after the file in hand and keeps the rows already appended. Made and called
// on the user-interface thread.
class AddRun : public QObject
{
    Q_OBJECT

public:
    using Target = FileIntake::Target;

    AddRun(TrackStore &store, Ui &ui, QObject *parent = nullptr);
    // Stops a running add and waits for its worker; what it read but did not append is dropped.
    ~AddRun() override;

    // "Add file(s)...": the file dialog, then the files. False when the dialog was cancelled
    // (the tracklist's views are refreshed then, as after any add).
    bool AddFiles(Target target, const IntakeSettings &settings, RunGate::Ticket ticket);
    // "Add directory...": the folder dialog, then every music file of the folder and its
    // sub-folders. False, with nothing changed, when the dialog was cancelled.
    bool AddDirectory(Target target, const IntakeSettings &settings, RunGate::Ticket ticket);
    // Adds `paths` in order; duplicates of the tracklist are skipped with `checkDuplicates`.
    void AddPaths(Target target, const QStringList &paths, bool checkDuplicates, const IntakeSettings &settings,
                  RunGate::Ticket ticket);

    bool running() const { return job_ != nullptr; }
    // The Log panel's "Abort".
    void Abort();
    // Blocks until a running add has ended and delivered its end (for tests and benchmarks).
    void waitForFinished();

signals:
    // The add ended and its rows are in the store.
    void finished(const FileIntake::Result &result);

private:
    struct Job;

    void start(Target target, const QStringList &paths, const QString &folder, bool checkDuplicates,
               const IntakeSettings &settings, RunGate::Ticket ticket);
    void applyBatch(const QList<FileIntake::FileRead> &batch);
    void finish(bool aborted, qsizetype done);

    TrackStore &store_;
    Ui &ui_;
    std::shared_ptr<Job> job_;
    std::unique_ptr<QThread> worker_;
};
