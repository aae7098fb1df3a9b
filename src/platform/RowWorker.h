#pragma once

#include "platform/WorkerOutcome.h"

#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <functional>

// The thread plumbing of a worker (the database build, the copy worker and both conversion
// workers): its body runs on a thread of its own, one run at a time, with its own cancel flag and
// one outcome at the end. The row workers work from a snapshot of the rows and send their row
// edits back with a signal of their own. The object lives on the user-interface thread; its
// signals are sent from the worker thread and reach receivers there queued, in the order they
// were sent.
class RowWorker : public QObject
{
    Q_OBJECT

public:
    explicit RowWorker(QObject *parent = nullptr);
    ~RowWorker() override;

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
    // The body ended; `failedFiles` files were not placed for a reason of their own.
    void finished(const WorkerOutcome &outcome, int failedFiles);

protected:
    // Runs `body` on a new thread; refused (false) while a run goes on. The body counts the files
    // that failed in failedFiles_. A subclass whose body uses its own members cancels and waits
    // in its destructor.
    bool launch(std::function<WorkerOutcome()> body);
    // Called on this object's thread once the body has ended, before `finished` is sent.
    virtual void bodyEnded(const WorkerOutcome &) {}

    const std::atomic<bool> &cancelFlag() const { return cancel_; }
    int failedFiles_ = 0;

private:
    std::atomic<bool> cancel_{false};
    QPointer<QThread> thread_;
};
