#pragma once

#include "QueueCommands.h"
#include "UploadSettings.h"
#include "platform/RunGate.h"
#include "platform/SystemVolumes.h"

#include <QObject>

class TrackStore;
class Ui;
class UpdateRun;
class WorkerOutcome;

// Processing a queue file: process the queue, update the phone, delete the played files.
// Processing holds the run gate and hands it on to the update run it starts; when that run has
// ended, the phone files of the rows it removed are deleted (once it has written the new
// database) and the queue file records where the added files landed. The steps themselves are
// QueueCommands.
class QueueRun : public QObject
{
    Q_OBJECT

public:
    QueueRun(TrackStore &store, Ui &ui, UpdateRun &update, QObject *parent = nullptr);

    // Where the processing learns the card's free space (DriveFreeBytes unless a test says
    // otherwise).
    void setDriveSpaceSource(DriveSpaceSource source) { space_ = std::move(source); }

    // Processes the queue the user picks with the run's settings, holding `ticket`; `caption`
    // names the command in its dialogs. The files keep their own names on the phone.
    void Start(UploadSettings settings, RunGate::Ticket ticket, const QString &caption);

private:
    void updateFinished(const WorkerOutcome &outcome);

    TrackStore &store_;
    Ui &ui_;
    UpdateRun &update_;
    DriveSpaceSource space_;
    // What the processing did, finished when the update run it started has ended.
    QueueCommands::Processed processed_;
    bool waitingForUpdate_ = false;
};
