#pragma once

#include "RowWorker.h"
#include "UploadJob.h"

// A worker of the update run (the copy worker, the upload conversion worker): a row worker
// whose body works on the run's UploadJob.
class UploadWorker : public RowWorker
{
    Q_OBJECT

public:
    using RowWorker::RowWorker;

    // Starts the body on `job`; refused (false) while a run goes on.
    bool start(UploadJob job);

protected:
    // The body, on the worker thread. Counts failed files in failedFiles_.
    virtual WorkerOutcome execute(const UploadJob &job) = 0;
};
