#include "UpdateRun.h"

#include "RequiredBytes.h"
#include "RowFeed.h"
#include "UpdateCheck.h"
#include "UpdateDatabase.h"
#include "UploadJobOf.h"
#include "converter/ConversionPool.h"
#include "converter/ConversionSteps.h"
#include "i18n/MessageTexts.h"
#include "phonedb/iTunesDB.h"
#include "platform/CardNames.h"
#include "platform/DriveTable.h"
#include "platform/FileCopy.h"
#include "platform/FilePaths.h"
#include "platform/SystemVolumes.h"
#include "platform/Ui.h"
#include "trackstore/Playlists.h"
#include "trackstore/TrackStore.h"
#include "trackstore/TrackTemplates.h"

#include <QDir>
#include <QFileInfo>

UpdateRun::UpdateRun(TrackStore &store, Ui &ui, QObject *parent)
    : QObject(parent)
    , store_(store)
    , ui_(ui)
{
    connect(&convert_, &UploadWorker::logLine, this, [this](const QString &line) { ui_.addLogLine(line); });
    connect(&copy_, &UploadWorker::logLine, this, [this](const QString &line) { ui_.addLogLine(line); });
    connect(&convert_, &UploadWorker::fileProgress, this,
            [this](int percent) { ui_.setProgress(Ui::Bar::Encoding, percent, 100); });
    connect(&copy_, &UploadWorker::fileProgress, this,
            [this](int percent) { ui_.setProgress(Ui::Bar::Copying, percent, 100); });
    connect(&convert_, &UploadWorker::overallStep, this, &UpdateRun::overallStep);
    connect(&copy_, &UploadWorker::overallStep, this, &UpdateRun::overallStep);
    connect(&convert_, &UploadWorker::rowEdited, this, &UpdateRun::applyEdit);
    connect(&copy_, &UploadWorker::rowEdited, this, &UpdateRun::applyEdit);
    connect(&convert_, &UploadWorker::fileSettled, this, &UpdateRun::fileSettled);
    connect(&copy_, &UploadWorker::fileSettled, this, &UpdateRun::fileSettled);
    connect(&convert_, &UploadWorker::rowsWanted, this, &UpdateRun::takeAppendedRows);
    connect(&copy_, &UploadWorker::rowsWanted, this, &UpdateRun::takeAppendedRows);
    connect(&convert_, &UploadWorker::finished, this, &UpdateRun::convertFinished);
    connect(&copy_, &UploadWorker::finished, this, &UpdateRun::copyFinished);
    connect(&build_, &ThreadBuildDB::logLine, this, [this](const QString &line) { ui_.addLogLine(line); });
    connect(&build_, &ThreadBuildDB::finished, this, &UpdateRun::buildFinished);
}

UpdateRun::~UpdateRun()
{
    abortRequested_ = true;
    convert_.cancel();
    copy_.cancel();
    if (build_.isRunning())
        build_.requestAbort();
    convert_.wait();
    copy_.wait();
    build_.wait();
}

void UpdateRun::setDriveSpaceSource(DriveSpaceSource source)
{
    space_ = std::move(source);
    copy_.setDriveSpaceSource(space_);
}

bool UpdateRun::Start(const UploadSettings &settings, RunGate::Ticket ticket)
{
    if (!ticket || running())
        return false;
    UploadSettings checked = settings;
    checked.phoneDrive = settings.phoneDrive.toUpper();
    if (!passesChecks(checked))
        return false;
    const std::optional<CardSpace> space = confirmCardSpace(checked);
    if (!space)
        return false;
    // The decoded files of the conversions that run at once must fit in the work folder.
    const QString workShortage = workSpaceShortage(checked);
    if (!workShortage.isEmpty()) {
        ui_.warn(workShortage);
        return false;
    }
    beginRun(checked, std::move(ticket), *space);
    if (makeUploadFolder())
        startWorkers(space->reserved);
    return true;
}

bool UpdateRun::passesChecks(const UploadSettings &settings)
{
    const QChar drive = settings.phoneDrive;
    if (drive.isNull() || !DriveIsReachable(drive)) {
        ui_.warn(MsgWith(u"card_unreachable_update", drive.isNull() ? QStringLiteral("?") : QString(drive)));
        return false;
    }
    // What would make the run copy files and then convert them wrongly or write no database
    // refuses it before anything changes.
    const QString refusal = UpdateCheck::Refusal(UpdateCheck::Faults(store_, settings));
    if (!refusal.isEmpty()) {
        ui_.warn(refusal);
        return false;
    }
    return true;
}

std::optional<UpdateRun::CardSpace> UpdateRun::confirmCardSpace(const UploadSettings &settings)
{
    // What the run writes, and room for the new database beside the old one.
    const QChar drive = settings.phoneDrive;
    const RequiredSpace required =
        RequiredBytes(store_.TrackListHolder(), drive, settings.autoEncode, settings.maxBitrate);
    for (const QString &name : required.countedBySize)
        ui_.addLogLine(MsgWith(u"space_counted_by_size", name));
    CardSpace space;
    space.reserved = UpdateDatabase::ReservedBytes(store_, drive, settings.uploadPath);
    const qint64 free = space_ ? space_(drive) : DriveFreeBytes(drive);
    if (free < 0)
        return space;
    if (required.bytes + space.reserved > free) {
        const QString shortage = QString::number((required.bytes + space.reserved - free) / 1024);
        const QString question = Msg(u"Not_Enough_space1") + u'\r' + MsgWith(u"Not_Enough_space2", shortage);
        if (ui_.ask(question, false, Ui::Kind::Warning) != Ui::Answer::Yes)
            return std::nullopt;
    }
    space.roomLeft = double(free) - double(required.bytes) - double(space.reserved);
    return space;
}

void UpdateRun::beginRun(const UploadSettings &settings, RunGate::Ticket ticket, const CardSpace &space)
{
    // The settings of this run; options changed from now on apply to the next run.
    settings_ = settings;
    ticket_ = std::move(ticket);
    copyFeed_.reset();
    convertFeed_.reset();
    roomLeft_ = space.roomLeft;

    // The list is locked, the preview lets go of its file, card detection pauses and the log
    // shows the run.
    ui_.lockTrackList(true);
    ui_.closePreview();
    ui_.setDetectionTimerEnabled(false);
    ui_.setPanelOpen(Ui::Panel::Log, true);
    offerAbort(true);

    // The run flags and the progress bars.
    abortRequested_ = false;
    copyDone_ = false;
    convertDone_ = false;
    copyOutcome_ = WorkerOutcome::Done();
    convertOutcome_ = WorkerOutcome::Done();
    built_.reset();
    oldLocations_.clear();
    overallMaximum_ = 30;
    overallPosition_ = 0;
    ui_.setProgress(Ui::Bar::Copying, 0, 100);
    ui_.setProgress(Ui::Bar::Encoding, 0, 100);
    ui_.setProgress(Ui::Bar::Overall, 0, overallMaximum_);
}

bool UpdateRun::makeUploadFolder()
{
    // Every missing parent is made; what a killed run left there goes.
    const QString folder = HostPath(settings_.uploadFolder());
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        const QString why = MsgWith(u"upload_folder_not_created", settings_.uploadFolder());
        ui_.addLogLine(MsgWith(u"update_failed", why));
        finishRun(WorkerOutcome::Failed(why));
        return false;
    }
    FileCopy::RemoveLeftovers(folder);
    return true;
}

void UpdateRun::startWorkers(qint64 reservedBytes)
{
    // The two workers, side by side, on one snapshot of the rows; rows appended later reach
    // them through their feeds.
    UploadJob job = makeJob();
    copyFeed_ = std::make_shared<RowFeed>();
    convertFeed_ = std::make_shared<RowFeed>();
    UploadJob convertJob = job;
    convertJob.appended = convertFeed_;
    job.appended = copyFeed_;
    copy_.setReservedBytes(reservedBytes);
    convert_.start(std::move(convertJob));
    copy_.start(std::move(job));
}

QString UpdateRun::workSpaceShortage(const UploadSettings &settings) const
{
    UploadJob rules;
    rules.settings = settings;
    const TrackTable &tracks = store_.TrackListHolder();
    std::vector<qint64> wavBytes;
    for (int row = 0; row < tracks.rowCount(); ++row) {
        UploadRow r;
        static_cast<RowSnapshot &>(r) = RowSnapshot::Of(tracks, row);
        r.bitRate = tracks.value(TrackColumn::BitRate, row);
        if (rules.leftToConversion(r) && ConversionSteps::Decodes(r.fileName, settings.encoder.targetFormat))
            wavBytes.push_back(WorkSpace::DecodedWavBytes(std::max(0, TimeToSeconds(r.time)), r.size.toLongLong()));
    }
    if (wavBytes.empty())
        return {};
    const qint64 needed = WorkSpace::BytesAtOnce(wavBytes, ConversionPool::Width(settings.parallelConversions));
    return WorkSpace::Shortage(needed, workSpace_ ? workSpace_() : WorkSpace::FreeBytes());
}

UploadJob UpdateRun::makeJob()
{
    // The card's name rules, and the stricter length limit of a folder that stands for the card.
    UploadJob job = UploadJobOf(store_, settings_, CardNames::RulesOf(HostPath(settings_.uploadFolder()), true));
    lastSeenRow_ = 0;
    for (const UploadRow &r : job.rows)
        lastSeenRow_ = std::max(lastSeenRow_, r.id);
    rules_ = job;
    rules_.rows.clear();
    return job;
}

UploadRow UpdateRun::snapshot(const TrackTable &tracks, const QStringList &allMusic, int row) const
{
    return UploadRowOf(tracks, allMusic, row, settings_);
}

void UpdateRun::takeAppendedRows()
{
    if (!running() || !copyFeed_ || !convertFeed_)
        return;
    // Rows are only appended at the end, so the new ones follow every row the run has seen.
    const TrackTable &tracks = store_.TrackListHolder();
    int first = tracks.rowCount();
    while (first > 0 && tracks.rowId(first - 1) > lastSeenRow_)
        --first;
    if (first < tracks.rowCount()) {
        // An add command may still be under way: All Music as it will be once it ends.
        const QStringList allMusic = settings_.rename ? CompletedAllMusic(store_) : QStringList();
        struct Batch
        {
            std::vector<UploadRow> rows;
            std::vector<double> bytes;
        };
        Batch toCopy;
        Batch toConvert;
        for (int row = first; row < tracks.rowCount(); ++row) {
            UploadRow r = snapshot(tracks, allMusic, row);
            lastSeenRow_ = std::max(lastSeenRow_, r.id);
            if (abortRequested_)
                continue;
            if (rules_.onPhone(r)) {
                if (FilePaths::FolderPart(r.fileName).compare(rules_.uploadFolder(), Qt::CaseInsensitive) == 0)
                    rules_.names->take(FilePaths::FileNamePart(r.fileName));
                continue;
            }
            // The database build's field check of the start, for the rows it did not see: a row
            // the database cannot hold stays on the computer and out of the new database.
            const QStringList faults = iTunesDB::CheckTrackFields(
                row, r.time, r.size, r.bitRate,
                rules_.leftToConversion(r) ? iTunesDB::FieldScope::TimeOnly : iTunesDB::FieldScope::All);
            if (!faults.isEmpty()) {
                ui_.addLogLine(MsgWith(u"appended_not_held", {r.fileName, faults.join(QLatin1String("; "))}));
                continue;
            }
            // The space check of the start, for the rows it did not see.
            const RowSpace space = RowRequiredBytes(r.time, r.size, r.bitRate,
                                                    ConversionLimit(settings_.autoEncode, settings_.maxBitrate));
            const double bytes = space.bytes;
            if (space.countedBySize)
                ui_.addLogLine(MsgWith(u"space_counted_by_size", FilePaths::FileNamePart(r.fileName)));
            if (roomLeft_ && bytes > *roomLeft_) {
                ui_.addLogLine(MsgWith(u"appended_no_room", r.fileName));
                continue;
            }
            if (roomLeft_)
                *roomLeft_ -= bytes;
            rules_.assignName(r);
            Batch &batch = rules_.leftToConversion(r) ? toConvert : toCopy;
            batch.rows.push_back(std::move(r));
            batch.bytes.push_back(bytes);
        }
        auto offer = [this](RowFeed &feed, const Batch &batch) {
            if (batch.rows.empty() || feed.offer(batch.rows))
                return;
            // That worker has ended: the rows stay on the computer, and their room is free again.
            for (size_t i = 0; i < batch.rows.size(); ++i) {
                ui_.addLogLine(MsgWith(u"appended_not_taken", batch.rows[i].fileName));
                if (roomLeft_)
                    *roomLeft_ += batch.bytes[i];
            }
        };
        offer(*convertFeed_, toConvert);
        offer(*copyFeed_, toCopy);
    }
    // A worker without rows waits while the other one still works, so that a row appended while
    // any part of the run goes on reaches the card in this run; once neither has work, both end.
    const bool copyIdle = copyDone_ || copyFeed_->idle();
    const bool convertIdle = convertDone_ || convertFeed_->idle();
    if (copyIdle && convertIdle) {
        copyFeed_->closeIfWaiting();
        convertFeed_->closeIfWaiting();
    }
}

void UpdateRun::applyEdit(const RowEdit &edit)
{
    if (store_.ApplyRowEdit(edit))
        ui_.refreshViews();
}

void UpdateRun::overallStep(int addToMaximum, int addToPosition)
{
    overallMaximum_ += addToMaximum;
    overallPosition_ = std::min(overallPosition_ + addToPosition, overallMaximum_);
    ui_.setProgress(Ui::Bar::Overall, overallPosition_, overallMaximum_);
}

void UpdateRun::copyFinished(const WorkerOutcome &outcome, int failedFiles)
{
    copyOutcome_ = outcome;
    if (outcome.done())
        ui_.addLogLine(failedFiles == 0 ? Msg(u"All files were successfuly copied.") : Msg(u"copy_not_all"));
    copyDone_ = true;
    ui_.setProgress(Ui::Bar::Copying, 100, 100);
    ui_.refreshViews();
    if (convertDone_)
        workersFinished();
    else
        takeAppendedRows(); // a conversion worker waiting for rows may end now
}

void UpdateRun::convertFinished(const WorkerOutcome &outcome, int failedFiles)
{
    convertOutcome_ = outcome;
    if (outcome.done())
        ui_.addLogLine(failedFiles == 0 ? Msg(u"All files were successfuly encoded.") : Msg(u"encode_not_all"));
    convertDone_ = true;
    ui_.setProgress(Ui::Bar::Encoding, 100, 100);
    ui_.refreshViews();
    if (copyDone_)
        workersFinished();
    else
        takeAppendedRows(); // a copy worker waiting for rows may end now
}

void UpdateRun::workersFinished()
{
    // Rows appended since the workers last asked stay on the computer; the log says so.
    takeAppendedRows();
    const QChar drive = settings_.phoneDrive;
    if (abortRequested_ || copyOutcome_.aborted() || convertOutcome_.aborted()) {
        // The build does nothing after Abort: the old database stays as it was.
        ui_.addLogLine(Msg(u"update_aborted"));
        finishRun(WorkerOutcome::Aborted());
        return;
    }
    const WorkerOutcome failed = copyOutcome_.failed() ? copyOutcome_ : convertOutcome_;
    if (failed.failed() || !DriveIsReachable(drive)) {
        const QString why = DriveIsReachable(drive) ? failed.reason() : MsgWith(u"card_lost_update", QString(drive));
        ui_.addLogLine(why);
        ui_.warn(why);
        ui_.setDetectionTimerEnabled(true);
        finishRun(WorkerOutcome::Failed(why));
        return;
    }

    BuildDbJob job = BuildDbJob::FromStore(store_, drive, settings_.uploadPath);
    const QStringList leftOut = UpdateDatabase::KeepLandedRows(job);
    if (!leftOut.isEmpty()) {
        ui_.addLogLine(MsgCount(u"left_out_of_db", leftOut.size()));
        for (const QString &fileName : leftOut)
            ui_.addLogLine(QStringLiteral("    ") + fileName);
    }
    bool damaged = false;
    oldLocations_ = UpdateDatabase::DatabaseLocations(DatabasePath(drive), drive, &damaged);
    QString error;
    if (damaged) {
        // A database that could not be read whole is kept for good before it is replaced; the
        // backup below holds one generation only.
        QString kept;
        if (!UpdateDatabase::KeepDamaged(drive, &kept, &error)) {
            const QString why = MsgWith(u"damaged_database_not_kept", error);
            ui_.addLogLine(MsgWith(u"update_failed", why));
            ui_.warn(why);
            finishRun(WorkerOutcome::Failed(why));
            return;
        }
        if (!kept.isEmpty())
            ui_.addLogLine(MsgWith(u"damaged_database_kept", kept));
    }
    if (!UpdateDatabase::KeepBackup(drive, &error)) {
        // Without its backup the old database is not replaced.
        ui_.addLogLine(MsgWith(u"update_failed", error));
        finishRun(WorkerOutcome::Failed(error));
        return;
    }
    built_ = job;
    // The conversions are over: their work files go before the database is written.
    ConversionSteps::RemoveWorkFiles();
    if (!build_.start(std::move(job)))
        finishRun(WorkerOutcome::Failed(Msg(u"build_already_running")));
}

void UpdateRun::buildFinished(const WorkerOutcome &outcome)
{
    if (!running())
        return;
    const QChar drive = settings_.phoneDrive;
    // The build has logged its own abort or failure.
    if (!outcome.done()) {
        finishRun(outcome);
        return;
    }
    const QString mismatch = UpdateDatabase::CheckWritten(*built_);
    if (!mismatch.isEmpty()) {
        QString restoreError;
        UpdateDatabase::RestoreBackup(drive, &restoreError);
        const QString text = MsgWith(u"db_check_failed", mismatch);
        ui_.addLogLine(text);
        ui_.warn(text);
        finishRun(WorkerOutcome::Failed(text));
        return;
    }
    if (!oldLocations_.isEmpty() &&
        !UpdateDatabase::PlayCountsStillValid(oldLocations_, UpdateDatabase::JobLocations(*built_))) {
        if (const std::optional<WorkerOutcome> aside = UpdateDatabase::SetPlayCountsAside(drive))
            ui_.addLogLine(aside->done() ? Msg(u"play_counts_moved") : aside->reason());
    }
    // The database now lists what the tracklist holds: no removed file any more.
    store_.SetPhoneDatabaseOutdated(false);
    finishRun(WorkerOutcome::Done());
}

void UpdateRun::finishRun(const WorkerOutcome &outcome)
{
    takeAppendedRows();
    copyFeed_.reset();
    convertFeed_.reset();
    overallPosition_ = overallMaximum_;
    ui_.setProgress(Ui::Bar::Overall, overallMaximum_, overallMaximum_);
    ui_.refreshViews();
    ui_.lockTrackList(false);
    offerAbort(false);
    ui_.beep();
    built_.reset();
    ticket_.release();
    emit finished(outcome);
}

void UpdateRun::offerAbort(bool offered)
{
    if (offered == abortOffered_)
        return;
    abortOffered_ = offered;
    ui_.setAbortAvailable(offered);
}

void UpdateRun::Abort()
{
    if (!running())
        return;
    if (!abortRequested_)
        ui_.addLogLine(MsgWith(u"abort_stops", ticket_.command()));
    ui_.lockTrackList(false);
    abortRequested_ = true;
    convert_.cancel();
    copy_.cancel();
    // A build that has started checks no flag of ours; a request while none runs would stop the
    // next run's build.
    if (build_.isRunning())
        build_.requestAbort();
    ui_.setDetectionTimerEnabled(true);
    offerAbort(false);
}

void UpdateRun::ResetFlags()
{
    if (running())
        return;
    abortRequested_ = false;
    copyDone_ = false;
    convertDone_ = false;
}
