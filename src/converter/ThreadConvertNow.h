#pragma once

#include "ConversionPool.h"
#include "ConvertSelectedJob.h"
#include "platform/CardNames.h"
#include "platform/RowWorker.h"
#include "trackstore/RowEdit.h"

#include <QSet>

#include <atomic>

class ConversionSteps;
class LeastProgress;

// The converter panel's worker ("Convert selected..."): converts the job's rows with the shared
// conversion steps, up to ParallelConversions files at once (ConversionPool), and puts each new
// file in the destination folder or in place of its source. Each file's destination is chosen in row order before the
// conversions start, so that no two files of the run get one name, whichever is done first.
// A new file is copied from the work file to a temporary name beside its destination, checked
// there (whole and as long as its source: CheckConvertedFile), and only then renamed into place;
// a source it replaces is gone only once the new file is in place. A destination that is another
// file is never overwritten: the new file gets a free " (n)" name. In the destination folder the
// new file's name is one that folder's file system takes (CardNames). A file that fails is logged
// with its reason and its row left as it was; Abort ends every program in progress, removes the
// partial outputs and starts no further file. The body runs on the worker's thread.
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
    enum class FileResult { NotStarted, Converted, Failed, Aborted };

    // Where a row's new file goes, chosen before any file is converted.
    struct Destination
    {
        QString path;            // program path of the new file
        QString asked;           // the name asked for in the destination folder, when the folder changed it
        QString taken;           // the name that was taken already, when the file got a free " (n)" name
        bool overSource = false; // the new file replaces its source under the same name
    };

    WorkerOutcome execute(const ConvertSelectedJob &job);
    Destination destinationOf(const ConvertSelectedJob &job, const SelectedRow &row, const QString &extension,
                              QSet<QString> &claimed) const;
    FileResult convertOne(const ConvertSelectedJob &job, const SelectedRow &row, const Destination &destination,
                          ConversionPool::Slot &slot, LeastProgress &bar, int jobNumber, std::atomic<int> &failed);

    CardNames::Rules destinationRules_; // what the destination folder takes, measured at the start
};
