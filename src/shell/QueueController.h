#pragma once

#include "shell/FeatureController.h"
#include "transfer/QueueRun.h"

class UpdateRun;

// The "Queue" menu: "Open and process queue..." and "Create queue from current playlist...".
// Processing is a QueueRun that this controller starts with the run gate's ticket; the
// commands live in transfer/QueueCommands.
class QueueController : public FeatureController
{
    Q_OBJECT

public:
    QueueController(const WindowContext &context, QObject *parent = nullptr);

    // Where the processing learns the card's free space (DriveFreeBytes unless a test says
    // otherwise).
    void setDriveSpaceSource(DriveSpaceSource source) { run_.setDriveSpaceSource(std::move(source)); }

    // The commands of this feature.
    void openQueue();
    void createQueueFromPlaylist();

private:
    QueueRun run_;
};
