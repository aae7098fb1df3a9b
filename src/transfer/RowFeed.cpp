/*
 * Hands rows between the user-interface thread and one worker under a single mutex. The worker
 * blocks in take until rows arrive, the feed closes or cancel is set, and it prompts the other
 * side through ask. The waiting_ flag lets idle and closeIfWaiting tell whether the worker is
 * blocked right now. Once closed_ is set, offer refuses rows.
 */
#include "RowFeed.h"

#include <QElapsedTimer>
#include <QMutexLocker>

std::vector<UploadRow> RowFeed::take(const std::atomic<bool> &cancel, const std::function<void()> &ask)
{
    QMutexLocker lock(&mutex_);
    if (rows_.empty() && !closed_) {
        waiting_ = true;
        // This runs with the mutex held, so ask must not call offer or any other member that locks
        // it.
        ask();
        QElapsedTimer sinceAsked;
        sinceAsked.start();
        // The cancel flag has no way to wake the wait, so it is looked at every few milliseconds.
        while (rows_.empty() && !closed_ && !cancel) {
            // Releases the mutex while waiting and wakes after at most 20 ms, so that cancel is
            // seen.
            changed_.wait(&mutex_, 20);
            if (rows_.empty() && !closed_ && sinceAsked.elapsed() >= kAskAgainMs) {
                ask();
                sinceAsked.restart();
            }
        }
        waiting_ = false;
    }
    // On cancel, rows already offered stay in the feed and nothing is returned.
    if (cancel)
        return {};
    return std::exchange(rows_, {});
}

bool RowFeed::offer(std::vector<UploadRow> rows)
{
    QMutexLocker lock(&mutex_);
    if (closed_)
        return false;
    for (UploadRow &row : rows)
        rows_.push_back(std::move(row));
    changed_.wakeAll();
    return true;
}

bool RowFeed::idle() const
{
    QMutexLocker lock(&mutex_);
    return waiting_ && rows_.empty() && !closed_;
}

void RowFeed::closeIfWaiting()
{
    QMutexLocker lock(&mutex_);
    // Has no effect while the worker is still busy or rows are waiting, so a worker never loses
    // rows it has not taken.
    if (waiting_ && rows_.empty()) {
        closed_ = true;
        changed_.wakeAll();
    }
}

void RowFeed::close()
{
    QMutexLocker lock(&mutex_);
    closed_ = true;
    // Dropping the rows here makes later take calls return nothing.
    rows_.clear();
    changed_.wakeAll();
}
