#pragma once

#include "ThreadCopy.h"
#include "UploadSettings.h"
#include "phonedb/ThreadBuildDB.h"
#include "platform/RunGate.h"
#include "platform/WorkerOutcome.h"
#include "transfer/ThreadConvertA.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class RowFeed;
class TrackStore;
class Ui;

// The update run ("Update mobile..."): the space check, then the upload conversion
// worker and the copy worker side by side, each re-pointing its rows at the card by their stable
// row identity, and when both have finished the database build, which writes only the rows
// whose files landed, keeps the old database as iTunesDB.bak, reads the new one back and sets
// the old Play Counts aside when track positions changed. Abort stops both workers (the
// programs they run included) and skips the build. The run holds the run gate (a Background
// ticket the caller passes) from the space check to the build's finish step, whatever way it ends; adding rows stays
// possible meanwhile. A window controller drives it; the Ui port gets the questions, log lines,
// progress bars and refreshes, and the window around the run: the track list lock (ended at once
// by Abort), the preview, the Log panel, Abort, card detection and the beep. User-interface
// thread only.
//
// Rows appended to the tracklist while the workers run join the run: snapshots of them go to the
// copy worker, or to the conversion worker when they are above MaxBitrate, as long as the room
// the space check counted holds them. A worker that has no rows left waits until the other has
// none either, so a row appended while either works joins the run; the log names the rows that
// stay on the computer.
class UpdateRun : public QObject
{
    Q_OBJECT

public:
    UpdateRun(TrackStore &store, Ui &ui, QObject *parent = nullptr);
    ~UpdateRun() override;

    // Where the workers learn the card's free space (DriveFreeBytes unless a test says otherwise).
    void setDriveSpaceSource(DriveSpaceSource source);
    // Where the run learns the work folder's free space (WorkSpace::FreeBytes unless a test says
    // otherwise); negative when it cannot be read.
    void setWorkSpaceSource(std::function<qint64()> source) { workSpace_ = std::move(source); }

    // Starts an update: the checks before copying (UpdateCheck, a refusal shown in a message box),
    // the space check (with its question), then the run starts and this returns at once.
    // `ticket` is the caller's Background ticket of the run gate; the run keeps it until its end.
    // False when it did not start (an empty ticket, no card, a refusal or "No"); the ticket is
    // then given up.
    bool Start(const UploadSettings &settings, RunGate::Ticket ticket);
    // Stops the run at the user's request: the tracklist is usable again at once, the workers stop
    // after their block or program in progress, no further file is started, and the build is
    // skipped, so that the old database stays as it was.
    void Abort();
    // "Reset program": the run flags back to their start values (never while a run goes on).
    void ResetFlags();

    // From the space check to the build's finish step.
    bool running() const { return ticket_.valid(); }
    bool abortRequested() const { return abortRequested_; }

signals:
    // What became of one file of the run, once it is known.
    void fileSettled(const FileFate &fate);
    // The run has ended (after the build's finish step, or without a build).
    void finished(const WorkerOutcome &outcome);

private:
    // The room on the card that the space check found.
    struct CardSpace
    {
        qint64 reserved = 0; // kept for the new database beside the old one
        // What is left for rows the check did not count; none when the free space is unknown.
        std::optional<double> roomLeft;
    };

    // Steps of Start, in their order.
    // False, after showing why, when the card is unreachable or UpdateCheck refuses the run.
    bool passesChecks(const UploadSettings &settings);
    // The space check; none when the card lacks room and the user answers "No".
    std::optional<CardSpace> confirmCardSpace(const UploadSettings &settings);
    // Takes the settings and the ticket, holds the window for the run and resets its flags and bars.
    void beginRun(const UploadSettings &settings, RunGate::Ticket ticket, const CardSpace &space);
    // False when the upload folder could not be made; the run has then ended.
    bool makeUploadFolder();
    void startWorkers(qint64 reservedBytes);

    UploadJob makeJob();
    // The message when the work folder lacks room for the decoded files of the conversions that
    // run at once; empty when it has room (or none is needed).
    QString workSpaceShortage(const UploadSettings &settings) const;
    UploadRow snapshot(const TrackTable &tracks, const QStringList &allMusic, int row) const;
    // Hands the rows appended since the last look to the workers (a worker asked for more rows).
    void takeAppendedRows();
    void applyEdit(const RowEdit &edit);
    void overallStep(int addToMaximum, int addToPosition);
    void copyFinished(const WorkerOutcome &outcome, int failedFiles);
    void convertFinished(const WorkerOutcome &outcome, int failedFiles);
    void workersFinished();
    void buildFinished(const WorkerOutcome &outcome);
    void finishRun(const WorkerOutcome &outcome);
    // Offers Abort to the window, or withdraws the offer, once each.
    void offerAbort(bool offered);

    TrackStore &store_;
    Ui &ui_;
    DriveSpaceSource space_;
    std::function<qint64()> workSpace_;
    RunGate::Ticket ticket_;
    UploadSettings settings_;

    std::atomic<bool> abortRequested_{false};
    bool abortOffered_ = false;
    bool copyDone_ = false;
    bool convertDone_ = false;
    WorkerOutcome copyOutcome_;
    WorkerOutcome convertOutcome_;
    int overallMaximum_ = 30;
    int overallPosition_ = 0;
    std::optional<BuildDbJob> built_; // what the build was asked to write
    QStringList oldLocations_;

    // Rows appended while the run goes on: every row with a greater identity is new.
    TrackTable::RowId lastSeenRow_ = 0;
    UploadJob rules_; // the run's settings and names, without rows
    std::shared_ptr<RowFeed> copyFeed_;
    std::shared_ptr<RowFeed> convertFeed_;
    // What the space check left free for rows it did not count; none when the free space is unknown.
    std::optional<double> roomLeft_;

    ThreadConvertA convert_;
    ThreadCopy copy_;
    ThreadBuildDB build_;
};
