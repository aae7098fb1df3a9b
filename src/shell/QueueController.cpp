#include "shell/QueueController.h"

#include "settings/SettingsForRuns.h"
#include "shell/ObjectNames.h"
#include "transfer/QueueCommands.h"

using namespace ObjectNames;

QueueController::QueueController(const WindowContext &context, UpdateRun &update, QObject *parent)
    : FeatureController(context, parent)
    , run_(context.store, context.ui, update)
{
    addAction(kOpenQueue, QStringLiteral("Open and process queue..."), &QueueController::Openqueue1Click);
    addAction(kCreateQueue, QStringLiteral("Create queue from current playlist..."),
              &QueueController::Createqueuefromcurrentplaylist1Click);
}

void QueueController::Openqueue1Click()
{
    const QString caption = action(kOpenQueue)->text();
    RunGate::Ticket ticket = context_.enter(RunGate::Kind::Exclusive, caption);
    if (!ticket)
        return;
    run_.Start(UploadSettingsOf(context_.settings, context_.phoneDrive()), std::move(ticket), caption);
}

void QueueController::Createqueuefromcurrentplaylist1Click()
{
    QueueCommands::CreateQueue(context_.store, context_.ui, context_.phoneDrive ? context_.phoneDrive() : QChar(),
                               action(kCreateQueue)->text());
}
