#pragma once

#include "ConvertSelectedJob.h"
#include "platform/CardNames.h"
#include "platform/RowWorker.h"
#include "trackstore/RowEdit.h"

class ConversionSteps;

// The converter panel's worker ("Convert selected..."): converts the job's rows one after the other with the shared
// conversion steps and puts each new file in the destination folder or in place of its source.
// A new file is copied from the work file to a temporary name beside its destination, checked
// there (whole and as long as its source: CheckConvertedFile), and only then renamed into place;
// a source it replaces is gone only once the new file is in place. A destination that is another
// file is never overwritten: the new file gets a free " (n)" name. In the destination folder the
// new file's name is one that folder's file system takes (CardNames). A file that fails is logged
// with its reason and its row left as it was; Abort ends the program in progress, removes its
// partial output and starts no further file. The body runs on the worker's thread.
class ThreadConvertNow : public RowWorker
{
    Q_OBJECT

public:
    using RowWorker::RowWorker;
    ~ThreadConvertNow() override;

    // Starts the run; refused (false) while one goes on.
    bool start(ConvertSelectedJob job);

signals:
    void rowEdited(const RowEdit &edit);

private:
    enum class FileResult { Converted, Failed, Aborted };

    WorkerOutcome execute(const ConvertSelectedJob &job);
    FileResult convertOne(ConversionSteps &steps, const ConvertSelectedJob &job, const SelectedRow &row);

    CardNames::Rules destinationRules_; // what the destination folder takes, measured at the start
};
