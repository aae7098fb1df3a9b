#include "shell/QueueController.h"

#include "settings/SettingsForRuns.h"
#include "shell/ObjectNames.h"
#include "transfer/UpdateRun.h"

#include <utility>

using namespace ObjectNames;

QueueController::QueueController(const WindowContext &context, QObject *parent)
    : FeatureController(context, parent)
    , update_(context.updateRun)
{
    addAction(kOpenQueue, QStringLiteral("Open and process queue..."), &QueueController::Openqueue1Click);
    addAction(kCreateQueue, QStringLiteral("Create queue from current playlist..."),
              &QueueController::Createqueuefromcurrentplaylist1Click);
    connect(&update_, &UpdateRun::finished, this, &QueueController::updateFinished);
}

void QueueController::Openqueue1Click()
{
    const QString caption = action(kOpenQueue)->text();
    RunGate::Ticket ticket = context_.enter(RunGate::Kind::Exclusive, caption);
    if (!ticket)
        return;
    UploadSettings settings = UploadSettingsOf(context_.settings, context_.phoneDrive);
    // The files keep their own names on the phone, so that a later processing finds them there.
    // Only this run's snapshot says so; the Rename setting itself stays as the user set it.
    settings.rename = false;
    QueueCommands::Processed processed =
        QueueCommands::ProcessQueue(context_.store, context_.ui, settings, space_, caption);
    if (!processed.runUpdate)
        return;

    ticket.handOn(RunGate::Kind::Background, QStringLiteral("Update mobile"));
    processed_ = std::move(processed);
    // The run may end before Start returns (when it cannot begin its work).
    waitingForUpdate_ = true;
    if (!update_.Start(settings, std::move(ticket)) && waitingForUpdate_) {
        waitingForUpdate_ = false;
        QueueCommands::FinishQueue(context_.store, context_.ui, std::exchange(processed_, {}), false);
    }
}

void QueueController::Createqueuefromcurrentplaylist1Click()
{
    QueueCommands::CreateQueue(context_.store, context_.ui, context_.phoneDrive, action(kCreateQueue)->text());
}

void QueueController::updateFinished(const WorkerOutcome &outcome)
{
    if (!waitingForUpdate_)
        return;
    waitingForUpdate_ = false;
    // Aborted or failed: the old database still lists the removed files, so they stay.
    QueueCommands::FinishQueue(context_.store, context_.ui, std::exchange(processed_, {}), outcome.done());
}
