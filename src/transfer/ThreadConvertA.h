#pragma once

#include "UploadWorker.h"

class ConversionSteps;

// The upload conversion worker (ConvertForUpload): converts every row of the job that
// is left to conversion (not on the phone, BitRate above MaxBitrate with AutoEncode on) with
// the options dialog's converter set, and places the result in the upload folder under a free
// name, through a temporary name that is checked to be whole and as long as its source
// (CheckConvertedFile) before it takes its name. Rows appended to the tracklist before the worker
// ends follow (UploadJob::appended). A file that fails is logged with its reason and skipped;
// Abort ends the program in progress, removes its partial output and starts no further file.
class ThreadConvertA : public UploadWorker
{
public:
    using UploadWorker::UploadWorker;
    ~ThreadConvertA() override;

protected:
    WorkerOutcome execute(const UploadJob &job) override;

private:
    WorkerOutcome convertRows(ConversionSteps &steps, const UploadJob &job, const std::vector<UploadRow> &rows);
};
