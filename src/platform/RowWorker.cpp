#include "RowWorker.h"

#include <memory>

RowWorker::RowWorker(QObject *parent)
    : QObject(parent)
{
}

RowWorker::~RowWorker()
{
    // Owners wait for the body before they go; this is the last safety net.
    cancel_ = true;
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

void RowWorker::wait()
{
    if (thread_)
        thread_->wait();
}

bool RowWorker::launch(std::function<WorkerOutcome()> body)
{
    if (isRunning())
        return false;
    cancel_ = false;
    failedFiles_ = 0;
    auto outcome = std::make_shared<WorkerOutcome>();
    QThread *thread = QThread::create([body = std::move(body), outcome] { *outcome = body(); });
    thread_ = thread;
    // Runs on this object's thread after the body's own signals, so the log stays in order.
    connect(thread, &QThread::finished, this, [this, thread, outcome] {
        thread->deleteLater();
        thread_ = nullptr;
        // A cancel request is used up by the run it stopped.
        cancel_ = false;
        bodyEnded(*outcome);
        emit finished(*outcome, failedFiles_);
    });
    thread->start();
    return true;
}
