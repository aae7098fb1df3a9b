#pragma once

#include "UploadJob.h"
#include "platform/WorkerOutcome.h"

#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>

// A worker of the update run (the copy worker, the upload conversion worker): runs its body on
// a thread of its own, one run at a time, with its own cancel flag, and ends with one outcome.
// The object lives on the user-interface thread; its signals are sent from the worker thread
// and reach receivers there queued, in the order they were sent.
class UploadWorker : public QObject
{
    Q_OBJECT

public:
    explicit UploadWorker(QObject *parent = nullptr);
    ~UploadWorker() override;

    // Starts the body on `job`; refused (false) while a run goes on.
    bool start(UploadJob job);
    bool isRunning() const { return thread_ != nullptr; }
    // Asks the body to stop: after the block in progress, the program in progress is ended.
    void cancel() { cancel_ = true; }
    // Blocks until the body has ended (at exit).
    void wait();

signals:
    void logLine(const QString &line);
    // The percentage of the file in progress (the worker's own bar).
    void fileProgress(int percent);
    // Adds to the maximum and to the position of the overall bar.
    void overallStep(int addToMaximum, int addToPosition);
    void rowEdited(const RowEdit &edit);
    // The body ended; `failedFiles` files were not placed for a reason of their own.
    void finished(const WorkerOutcome &outcome, int failedFiles);

protected:
    // The body, on the worker thread. Counts failed files in failedFiles_.
    virtual WorkerOutcome execute(const UploadJob &job) = 0;

    const std::atomic<bool> &cancelFlag() const { return cancel_; }
    int failedFiles_ = 0;

private:
    std::atomic<bool> cancel_{false};
    QPointer<QThread> thread_;
};
