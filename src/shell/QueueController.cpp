/*
 * Registers the two Queue commands and holds the QueueRun that processes a queue. Opening asks the
 * context for an exclusive ticket under the action's caption and stops if refused. Otherwise the
 * ticket moves into the run with upload settings. Creating a queue skips that ticket step.
 */
#include "shell/QueueController.h"

#include "settings/SettingsForRuns.h"
#include "shell/ObjectNames.h"
#include "transfer/QueueCommands.h"

using namespace ObjectNames;

QueueController::QueueController(const WindowContext &context, QObject *parent)
    : FeatureController(context, parent)
    , run_(context.store, context.ui, context.updateRun)
{
    addAction(kOpenQueue, QStringLiteral("Open and process queue..."), &QueueController::openQueue);
    addAction(kCreateQueue, QStringLiteral("Create queue from current playlist..."),
              &QueueController::createQueueFromPlaylist);
}

void QueueController::openQueue()
{
    const QString caption = action(kOpenQueue)->text();
    RunGate::Ticket ticket = context_.enter(RunGate::Kind::Exclusive, caption);
    // A refused ticket means nothing starts and no message is shown here.
    if (!ticket)
        return;
    // The ticket is moved, so the run holds it from here on.
    run_.Start(UploadSettingsOf(context_.settings, context_.phoneDrive), std::move(ticket), caption);
}

void QueueController::createQueueFromPlaylist()
{
    QueueCommands::CreateQueue(context_.store, context_.ui, context_.phoneDrive, action(kCreateQueue)->text());
}
