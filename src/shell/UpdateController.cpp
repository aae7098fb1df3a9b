#include "shell/UpdateController.h"

#include "i18n/MessageTexts.h"
#include "platform/MediaPreview.h"
#include "platform/Ui.h"
#include "settings/SettingsForRuns.h"
#include "shell/LogPanel.h"
#include "shell/ObjectNames.h"
#include "shell/SidePanelBar.h"
#include "shell/TrackListView.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

using namespace ObjectNames;

UpdateController::UpdateController(const WindowContext &context, QObject *parent)
    : FeatureController(context, parent)
    , run_(context.store, context.ui)
{
    addAction(kUpdateMobile, QStringLiteral("Update mobile"), &UpdateController::btnUpdateMobileClick);
    addAction(kSpeedUpdateMobile, QStringLiteral("Update mobile..."), &UpdateController::btnUpdateMobileClick)
        ->setToolTip(QStringLiteral("Copy the tracklist to the mobile and write its database"));
    // The Actions panel's button (the phone's panel holds it) and the Log panel's "Abort".
    if (auto *button = context_.window->findChild<QPushButton *>(QLatin1String(kUpdateMobileButton)))
        connect(button, &QPushButton::clicked, this, &UpdateController::btnUpdateMobileClick);
    connect(context_.log->abortButton(), &QPushButton::clicked, this, &UpdateController::btnCancelClick);

    connect(&run_, &UpdateRun::trackListLocked, this, [this](bool locked) { context_.trackList->setEnabled(!locked); });
    connect(&run_, &UpdateRun::closePreviewRequested, this, [this] { context_.preview->close(); });
    connect(&run_, &UpdateRun::logPanelRequested, this,
            [this] { context_.sideBar->setPanelOpen(QLatin1String(kLogPanel), true); });
    connect(&run_, &UpdateRun::detectionTimerEnabled, this, &UpdateController::detectionTimerEnabled);
    connect(&run_, &UpdateRun::abortAvailable, context_.log->abortButton(), &QPushButton::setEnabled);
    connect(&run_, &UpdateRun::beep, this, [] { QApplication::beep(); });
    // The close that waited for this run goes on once the run has ended, whatever its outcome:
    // what went wrong was shown.
    connect(&run_, &UpdateRun::finished, this, [this] {
        if (closeAfterRun_)
            QTimer::singleShot(0, context_.window, [window = context_.window] { window->close(); });
    });
}

void UpdateController::btnUpdateMobileClick()
{
    RunGate::Ticket ticket = context_.enter(RunGate::Kind::Background, QStringLiteral("Update mobile"));
    if (ticket)
        run_.Start(UploadSettingsOf(context_.settings, context_.phoneDrive()), std::move(ticket));
}

void UpdateController::btnCancelClick()
{
    run_.Abort();
}

void UpdateController::ResetFlags()
{
    run_.ResetFlags();
}

bool UpdateController::closeRequested()
{
    if (closeAfterRun_)
        return !run_.running();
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
    if (!run_.running())
        btnUpdateMobileClick();
    // An update that did not start (no card, not enough room) has said why; the window stays.
    closeAfterRun_ = run_.running();
    return false;
}
