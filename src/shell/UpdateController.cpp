/*
 * Runs "Update mobile" through the window's UpdateRun, and keeps the window open while an update
 * asked for at closing is still running. updatePhone enters the run gate as a background command
 * and passes the ticket and a settings snapshot for the chosen drive to the run. A refused entry
 * is logged by the context and starts nothing. closeRequested and the finished connection share
 * closeAfterRun_: once it is set, later close requests wait for the run to stop, and the end of
 * the run closes the window.
 */
#include "shell/UpdateController.h"

#include "i18n/MessageTexts.h"
#include "platform/Ui.h"
#include "settings/SettingsForRuns.h"
#include "shell/LogPanel.h"
#include "shell/ObjectNames.h"
#include "shell/WindowEvents.h"
#include "transfer/UpdateRun.h"

#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

using namespace ObjectNames;

UpdateController::UpdateController(const WindowContext &context, QObject *parent)
    : FeatureController(context, parent)
{
    addAction(kUpdateMobile, QStringLiteral("Update mobile"), &UpdateController::updatePhone);
    addAction(kSpeedUpdateMobile, QStringLiteral("Update mobile..."), &UpdateController::updatePhone)
        ->setToolTip(QStringLiteral("Copy the tracklist to the mobile and write its database"));
    connect(context_.log->abortButton(), &QPushButton::clicked, this, &UpdateController::abortUpdate);
    connect(&context_.events, &WindowEvents::programReset, this, &UpdateController::ResetFlags);
    // The close that waited for this run goes on once the run has ended, whatever its outcome:
    // what went wrong was shown.
    connect(&run(), &UpdateRun::finished, this, [this] {
        // The close is posted to the event loop, not made inside the finished signal, so the run
        // has finished emitting before the window goes.
        if (closeAfterRun_)
            QTimer::singleShot(0, context_.window, [window = context_.window] { window->close(); });
    });
}

void UpdateController::updatePhone()
{
    RunGate::Ticket ticket = context_.enter(RunGate::Kind::Background, QStringLiteral("Update mobile"));
    if (ticket)
        run().Start(UploadSettingsOf(context_.settings, context_.phoneDrive), std::move(ticket));
}

void UpdateController::abortUpdate()
{
    run().Abort();
}

void UpdateController::ResetFlags()
{
    run().ResetFlags();
}

bool UpdateController::closeRequested()
{
    // Once a close waits for a run, later requests only check whether the run has stopped, without
    // asking again.
    if (closeAfterRun_)
        return !run().running();
    if (!context_.store.PhoneDatabaseOutdated())
        return true;
    switch (context_.ui.ask(Msg(u"close_update_phone"), true)) {
    case Ui::Answer::No:
        return true;
    case Ui::Answer::Cancel:
        return false;
    case Ui::Answer::Yes:
        break;
    }
    // Yes with a run already going just waits for that run.
    if (!run().running())
        updatePhone();
    // An update that did not start (no card, not enough room) has said why; the window stays.
    closeAfterRun_ = run().running();
    return false;
}
