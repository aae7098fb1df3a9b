#pragma once

#include "shell/FeatureController.h"
#include "transfer/QueueCommands.h"
#include "transfer/ThreadCopy.h"

class UpdateRun;
class WorkerOutcome;

// The "Queue" menu: "Open and process queue..." and "Create queue from current playlist...".
// Processing holds the run gate and hands it on to the update run it starts; when that run has
// ended, the phone files of the rows it removed are deleted (once it has written the new
// database) and the queue file records where the added files landed. The commands
// live in transfer/QueueCommands.
class QueueController : public FeatureController
{
    Q_OBJECT

public:
    QueueController(const WindowContext &context, QObject *parent = nullptr);

    // Where the processing learns the card's free space (DriveFreeBytes unless a test says
    // otherwise).
    void setDriveSpaceSource(DriveSpaceSource source) { space_ = std::move(source); }

    // Command handlers.
    void Openqueue1Click();
    void Createqueuefromcurrentplaylist1Click();

private:
    void updateFinished(const WorkerOutcome &outcome);

    UpdateRun &update_;
    DriveSpaceSource space_;
    // What the processing did, finished when the update run it started has ended.
    QueueCommands::Processed processed_;
    bool waitingForUpdate_ = false;
};
