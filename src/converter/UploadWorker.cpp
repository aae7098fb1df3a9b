/*
 * Starts a run by giving launch a body that calls execute on the job moved into it.
 */
#include "UploadWorker.h"

bool UploadWorker::start(UploadJob job)
{
    return launch([this, job = std::move(job)] { return execute(job); });
}
