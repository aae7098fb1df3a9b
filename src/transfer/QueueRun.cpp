#include "QueueRun.h"

#include "UpdateRun.h"
#include "platform/WorkerOutcome.h"

#include <utility>

QueueRun::QueueRun(TrackStore &store, Ui &ui, UpdateRun &update, QObject *parent)
    : QObject(parent)
    , store_(store)
    , ui_(ui)
    , update_(update)
{
    connect(&update_, &UpdateRun::finished, this, &QueueRun::updateFinished);
}

void QueueRun::Start(UploadSettings settings, RunGate::Ticket ticket, const QString &caption)
{
    // The files keep their own names on the phone, so that a later processing finds them there.
    // Only this run's snapshot says so; the Rename setting itself stays as the user set it.
    settings.rename = false;
    QueueCommands::Processed processed = QueueCommands::ProcessQueue(store_, ui_, settings, space_, caption);
    if (!processed.runUpdate)
        return;

    ticket.handOn(RunGate::Kind::Background, QStringLiteral("Update mobile"));
    processed_ = std::move(processed);
    // The run may end before Start returns (when it cannot begin its work).
    waitingForUpdate_ = true;
    if (!update_.Start(settings, std::move(ticket)) && waitingForUpdate_) {
        waitingForUpdate_ = false;
        QueueCommands::FinishQueue(store_, ui_, std::exchange(processed_, {}), false);
    }
}

void QueueRun::updateFinished(const WorkerOutcome &outcome)
{
    if (!waitingForUpdate_)
        return;
    waitingForUpdate_ = false;
    // Aborted or failed: the old database still lists the removed files, so they stay.
    QueueCommands::FinishQueue(store_, ui_, std::exchange(processed_, {}), outcome.done());
}
