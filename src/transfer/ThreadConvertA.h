#pragma once

#include "UploadWorker.h"
#include "converter/ConversionPool.h"

#include <atomic>

class ConversionSteps;

// The upload conversion worker (ConvertForUpload): converts every row of the job that
// is left to conversion (not on the phone, BitRate above MaxBitrate with AutoEncode on) with
// the options dialog's converter set, up to ParallelConversions files at once (ConversionPool),
// and places each result in the upload folder, through a temporary name that is checked to be
// whole and as long as its source (CheckConvertedFile) before it takes its name. The names in the
// upload folder are claimed in row order before the conversions start, so that they never
// depend on which file is done first; a file that fails leaves its name unused. Rows appended to
// the tracklist before the worker ends follow (UploadJob::appended). A file that fails is logged
// with its reason and skipped; Abort ends every program in progress, removes the partial outputs
// and starts no further file.
class ThreadConvertA : public UploadWorker
{
public:
    using UploadWorker::UploadWorker;
    ~ThreadConvertA() override;

protected:
    WorkerOutcome execute(const UploadJob &job) override;

private:
    // A row to convert and the name it has in the upload folder (empty: its source is missing).
    struct Planned
    {
        const UploadRow *row = nullptr;
        QString asked; // the name the row asks for, with the target's extension
        QString name;  // the name claimed
    };

    WorkerOutcome convertRows(const UploadJob &job, const std::vector<UploadRow> &rows);
    // One row, on a job's thread; its conversion place goes once the new file is made. Done:
    // converted, or that file failed (counted in `failed`). Aborted, or Failed for a fault that
    // ends the run (the card is gone).
    WorkerOutcome convertRow(const UploadJob &job, const Planned &planned, ConversionPool::Slot &slot,
                             LeastProgress &bar, int jobNumber, std::atomic<int> &failed);
};
