#pragma once

#include "UploadJob.h"
#include "platform/RowWorker.h"

// A worker of the update run (the copy worker, the upload conversion worker): a row worker
// whose body works on the run's UploadJob.
class UploadWorker : public RowWorker
{
    Q_OBJECT

public:
    using RowWorker::RowWorker;

    // Starts the body on `job`; refused (false) while a run goes on. The job's feed of appended
    // rows is closed when the body ends.
    bool start(UploadJob job);

signals:
    // The body has worked through its rows and waits for rows appended meanwhile (RowFeed).
    void rowsWanted();

protected:
    // The body, on the worker thread. Counts failed files in failedFiles_.
    virtual WorkerOutcome execute(const UploadJob &job) = 0;
    // The rows appended to the tracklist since the last call, from the job's feed; nothing when
    // there are none (or the run is cancelled), and the body then ends. Worker thread.
    std::vector<UploadRow> moreRows(const UploadJob &job);
};
