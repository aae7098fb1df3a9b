/*
 * Drives an add on two threads that share one Job. start builds the Job on the user-interface
 * thread: the paths, the Reader with its duplicate lookup and phone tracks, and the Applier. The
 * worker then searches the folder, reads each path and posts what it read in batches. Every post
 * is a queued call to this object, so each batch and then finish run here, in the order they were
 * posted. The Reader is used only by the worker, the Applier only by this thread, and the abort
 * flag is the only field both touch.
 */
#include "AddRun.h"

#include "MusicFiles.h"
#include "i18n/MessageTexts.h"
#include "platform/Ui.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>

namespace {

// How often the worker hands what it read to the user-interface thread.
constexpr qint64 kBatchMs = 40;

} // namespace

// One add: what the worker reads and the store's half of the run.
struct AddRun::Job
{
    // The applier starts with a total of 0; start sets it to the number of given paths, and a
    // folder run has its real total posted after the search.
    Job(FileIntake::Target target, TrackStore &store, Ui &ui, const IntakeSettings &settings)
        : intake(store, ui, settings)
        , applier(intake, target, 0)
    {
    }

    // Written before the worker starts; after that only the worker reads it and appends a folder's
    // files to it.
    QStringList paths;
    QString folder; // searched by the worker for music files, appended to `paths`
    // Built in start once the duplicate lookup exists; after that, used only by the worker.
    std::optional<FileIntake::Reader> reader;
    // Held until finish releases it.
    RunGate::Ticket ticket;
    // Set by Abort or the destructor and checked by the worker before each file; nothing else
    // passes between the threads through it, so relaxed loads are enough.
    std::atomic<bool> abort{false};
    // User-interface thread only.
    FileIntake intake;
    FileIntake::Applier applier;
    // How many reads have been applied so far; drives the overall bar.
    qsizetype applied = 0;
};

AddRun::AddRun(TrackStore &store, Ui &ui, QObject *parent)
    : QObject(parent)
    , store_(store)
    , ui_(ui)
{
}

// Waiting joins the worker before the object goes, since the worker's lambda captures `this`;
// calls it already posted are queued for this object and are discarded with it.
AddRun::~AddRun()
{
    if (worker_) {
        job_->abort = true;
        worker_->wait();
    }
}

bool AddRun::AddFiles(Target target, const IntakeSettings &settings, RunGate::Ticket ticket)
{
    const QStringList paths = ui_.pickFiles(QString(), FileIntake::FileFilter(settings.otherFormats));
    if (paths.isEmpty()) {
        if (target == Target::Tracklist)
            FileIntake(store_, ui_, settings).finishTracklist();
        return false;
    }
    // Only the tracklist checks duplicates for picked files.
    start(target, paths, QString(), target == Target::Tracklist, settings, std::move(ticket));
    return true;
}

bool AddRun::AddDirectory(Target target, const IntakeSettings &settings, RunGate::Ticket ticket)
{
    const QString folder = ui_.pickFolder(QString());
    if (folder.isEmpty())
        return false;
    // The path list starts empty; the worker fills it from the folder.
    start(target, {}, folder, target == Target::Tracklist, settings, std::move(ticket));
    return true;
}

void AddRun::AddPaths(Target target, const QStringList &paths, bool checkDuplicates, const IntakeSettings &settings,
                      RunGate::Ticket ticket)
{
    start(target, paths, QString(), checkDuplicates, settings, std::move(ticket));
}

void AddRun::start(Target target, const QStringList &paths, const QString &folder, bool checkDuplicates,
                   const IntakeSettings &settings, RunGate::Ticket ticket)
{
    // A second start while a job exists does nothing.
    if (running())
        return;
    // Shared so that the worker's own pointer keeps the Job alive until the worker ends, even
    // after finish has taken job_ away.
    job_ = std::make_shared<Job>(target, store_, ui_, settings);
    Job &job = *job_;
    job.paths = paths;
    job.folder = folder;
    job.applier.setTotal(paths.size());
    std::optional<TracklistLookup> lookup;
    // The lookup is built here, on this thread, from the store before the worker starts.
    if (checkDuplicates)
        lookup.emplace(store_);
    job.reader.emplace(target, settings, std::move(lookup));
    job.reader->setPhoneTracks(FileIntake::PhoneTracksFor(target, store_, settings));
    job.ticket = std::move(ticket);

    // The track list stays locked and Abort stays offered until finish.
    ui_.lockTrackList(true);
    ui_.setAbortAvailable(true);

    worker_.reset(QThread::create([this, job = job_] {
        // Runs `step` on this object's thread after everything posted before it.
        const auto post = [this](auto step) { QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection); };
        // The folder search runs on the worker, so a large tree does not block this thread.
        if (!job->folder.isEmpty()) {
            QList<PassedOver> passedOver;
            CollectMusicFiles(job->folder, job->paths, &passedOver, job->reader->otherFormats());
            // Posted before any batch, so the bar's total and the passed-over files are in place
            // before the first rows arrive.
            post([this, total = job->paths.size(), passedOver = std::move(passedOver)] {
                job_->applier.setTotal(total);
                job_->applier.passOver(passedOver);
            });
        }
        QList<FileIntake::FileRead> batch;
        QElapsedTimer clock;
        clock.start();
        qsizetype done = 0;
        for (; done < job->paths.size(); ++done) {
            // Checked only between files: the file in hand is always read to its end.
            if (job->abort.load(std::memory_order_relaxed))
                break;
            // read changes the Reader's own state (the decoder flag, the duplicate lookup) on this
            // thread only.
            batch.append(job->reader->read(done, job->paths.at(done)));
            // A batch is posted once at least 40 ms have passed since the last one: a file that
            // takes 100 ms to read goes alone, while fast files gather into one batch.
            if (clock.elapsed() >= kBatchMs) {
                clock.restart();
                // std::exchange moves the batch into the call and leaves an empty list for the
                // next one.
                post([this, batch = std::exchange(batch, {})] { applyBatch(batch); });
            }
        }
        if (!batch.isEmpty())
            post([this, batch = std::move(batch)] { applyBatch(batch); });
        // Example: with 10 paths and abort seen before index 4, done is 4 and aborted is true.
        const bool aborted = done < job->paths.size();
        // Posted last, so finish runs after every batch has been applied.
        post([this, aborted, done] { finish(aborted, done); });
    }));
    worker_->start();
}

void AddRun::applyBatch(const QList<FileIntake::FileRead> &batch)
{
    for (const FileIntake::FileRead &read : batch)
        job_->applier.apply(read);
    job_->applied += batch.size();
    // Shown every time: the 40 ms batching already limits how often this runs.
    job_->applier.showProgress(job_->applied, true);
}

void AddRun::finish(bool aborted, qsizetype done)
{
    // The worker's last act was to post this call, so the wait only joins a thread that is ending.
    worker_->wait();
    worker_.reset();
    // job_ is cleared before finished is emitted, so running() is false and a new add can start
    // from its slots; the local pointer keeps the Job's intake and applier alive while finishing.
    std::shared_ptr<Job> job = std::move(job_);
    const FileIntake::Result result = job->applier.finish(aborted, done);
    ui_.setAbortAvailable(false);
    ui_.lockTrackList(false);
    job->ticket.release();
    emit finished(result);
}

void AddRun::Abort()
{
    // exchange returns the old flag, so a second Abort, or one with no job, does nothing and logs
    // nothing.
    if (!job_ || job_->abort.exchange(true))
        return;
    // The log line names the ticket's command only when it has one.
    if (!job_->ticket.command().isEmpty())
        ui_.addLogLine(MsgWith(u"abort_stops", job_->ticket.command()));
}

void AddRun::waitForFinished()
{
    if (!worker_)
        return;
    worker_->wait();
    // Delivers the queued batches and the finish call at once, so finished has been emitted when
    // this returns.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
