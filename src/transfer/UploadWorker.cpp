/*
 * Runs the update run's body on the worker and places finished files in the upload folder. start
 * hands launch a lambda that owns the job, runs execute on it and then closes the job's feed of
 * appended rows. moreRows pulls rows from that feed, and place copies one file under its card
 * name. When a copy fails, place releases any name it claimed and tells a card that has gone away
 * apart from other failures.
 */
#include "UploadWorker.h"

#include "RowFeed.h"
#include "ThreadCopy.h"
#include "i18n/MessageTexts.h"
#include "platform/SystemVolumes.h"

bool UploadWorker::start(UploadJob job)
{
    return launch([this, job = std::move(job)] {
        const WorkerOutcome outcome = execute(job);
        // The feed is closed only after execute returns, whatever its outcome, so rows appended
        // while the body ran are still offered to moreRows.
        if (job.appended)
            job.appended->close();
        return outcome;
    });
}

std::vector<UploadRow> UploadWorker::moreRows(const UploadJob &job)
{
    if (!job.appended)
        return {};
    // The cancel flag lets take stop waiting on a cancelled run; the callback is how the feed asks
    // for more rows by emitting rowsWanted.
    return job.appended->take(cancelFlag(), [this] { emit rowsWanted(); });
}

UploadWorker::Placement UploadWorker::place(const UploadJob &job, const QString &source, const QString &asked,
                                            const QString &assigned, const QString &copying,
                                            const std::function<QString(const QString &temporary)> &check,
                                            bool logSuccess, const std::function<void(int percent)> &progress)
{
    const QString wanted = job.cardName(asked);
    if (wanted != asked)
        emit logLine(MsgWith(u"name_for_card", {asked, wanted}));
    // An assigned name is used as it stands and never released, while a name claimed here must go
    // back to job.names if the copy fails.
    const QString name = assigned.isEmpty() ? job.names->claim(wanted) : assigned;
    // A name that differs from the wanted one only in letter case is not logged as taken.
    if (name.compare(wanted, Qt::CaseInsensitive) != 0)
        emit logLine(MsgWith(u"name_taken", {wanted, name}));
    if (!copying.isEmpty())
        emit logLine(copying);

    Placement placed;
    placed.name = name;
    placed.destination = job.uploadFolder() + name;
    CopySink sink;
    if (logSuccess)
        sink.log = [this](const QString &line) { emit logLine(line); };
    if (progress)
        sink.progress = progress;
    else
        sink.progress = [this](int percent) { emit fileProgress(percent); };
    sink.check = check;
    placed.outcome = CopyFileWithProgress(source, placed.destination, &cancelFlag(), sink);
    if (!placed.outcome.done()) {
        if (assigned.isEmpty())
            job.names->release(name);
        // A cancelled copy keeps its own outcome. Any other failure on a drive that can no longer
        // be reached becomes the card-lost failure that ends the run.
        if (!placed.outcome.aborted() && !DriveIsReachable(job.settings.phoneDrive)) {
            placed.cardLost = true;
            placed.outcome = WorkerOutcome::Failed(MsgWith(u"card_lost_update", QString(job.settings.phoneDrive)));
        }
    }
    return placed;
}
