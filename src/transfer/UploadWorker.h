#pragma once

#include "FileFate.h"
#include "UploadJob.h"
#include "platform/RowWorker.h"
#include "trackstore/RowEdit.h"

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
    void rowEdited(const RowEdit &edit);
    // What became of one file of the run.
    void fileSettled(const FileFate &fate);
    // The body has worked through its rows and waits for rows appended meanwhile (RowFeed).
    void rowsWanted();

protected:
    // How a finished file went into the upload folder.
    struct Placement
    {
        WorkerOutcome outcome;
        QString name;          // the name in the upload folder
        QString destination;   // drive form
        bool cardLost = false; // failed because the card is gone: the run ends with `outcome`
    };
    // Places the file `source` (drive form) in the upload folder under `assigned`, the name the
    // run gave the row at its start, or (when empty) a free name the card takes for `asked`,
    // logging a name that had to change; `copying` (when not empty) is logged before the copy.
    // The copy goes through a temporary name beside its place, is checked by `check` (when given)
    // and only then takes its name (CopyFileWithProgress); the copy worker logs its success
    // (`logSuccess`). A name claimed here is released when the file fails; an assigned one stays
    // unused, so no other file's name depends on which file fails. `progress` gets the copy's
    // percentage (fileProgress when empty). Worker thread, or a conversion job's thread.
    Placement place(const UploadJob &job, const QString &source, const QString &asked, const QString &assigned,
                    const QString &copying, const std::function<QString(const QString &temporary)> &check,
                    bool logSuccess, const std::function<void(int percent)> &progress = {});
    // The body, on the worker thread. Counts failed files in failedFiles_.
    virtual WorkerOutcome execute(const UploadJob &job) = 0;
    // The rows appended to the tracklist since the last call, from the job's feed; nothing when
    // there are none (or the run is cancelled), and the body then ends. Worker thread.
    std::vector<UploadRow> moreRows(const UploadJob &job);
};
