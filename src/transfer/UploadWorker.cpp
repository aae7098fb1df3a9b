#include "UploadWorker.h"

#include "converter/RowFeed.h"

bool UploadWorker::start(UploadJob job)
{
    return launch([this, job = std::move(job)] {
        const WorkerOutcome outcome = execute(job);
        if (job.appended)
            job.appended->close();
        return outcome;
    });
}

std::vector<UploadRow> UploadWorker::moreRows(const UploadJob &job)
{
    if (!job.appended)
        return {};
    return job.appended->take(cancelFlag(), [this] { emit rowsWanted(); });
}
