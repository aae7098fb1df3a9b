#pragma once

#include "UploadJob.h"

#include <QMutex>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <vector>

// The rows that reach a running upload worker after its start: snapshots, taken on the
// user-interface thread, of rows appended to the tracklist while the update runs. A worker that
// has worked through its rows asks for more, and asks again every few hundred milliseconds while
// it waits; the user-interface thread answers by offering the rows appended since, or by closing
// the feed when it has none for this worker and the run's other worker has no work either, and
// the worker then ends. Once the feed is closed it takes no more rows. Thread-safe.
class RowFeed
{
public:
    // Worker side: the rows offered and not yet taken. When there are none, calls `ask` (which
    // must not block), again every kAskAgainMs while it waits, until rows are offered, the feed
    // is closed or `cancel` is set; nothing then means "no more rows".
    std::vector<UploadRow> take(const std::atomic<bool> &cancel, const std::function<void()> &ask);

    // User-interface side: hands `rows` to the worker. False, with nothing taken, once the feed
    // is closed.
    bool offer(std::vector<UploadRow> rows);
    // Whether the worker waits and no row is left for it.
    bool idle() const;
    // Closes the feed when its worker waits and no row is left for it: the answer "no more rows".
    void closeIfWaiting();
    // Closes the feed for good (its worker has ended); rows not taken by then are dropped.
    void close();

    // How often a waiting worker asks again, so that rows appended while it waits reach it
    // without waiting for the other worker's next question.
    static constexpr int kAskAgainMs = 250;

private:
    mutable QMutex mutex_;
    QWaitCondition changed_;
    std::vector<UploadRow> rows_;
    bool waiting_ = false;
    bool closed_ = false;
};
