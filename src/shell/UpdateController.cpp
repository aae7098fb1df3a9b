#include "shell/UpdateController.h"

#include "platform/MediaPreview.h"
#include "settings/SettingsForRuns.h"
#include "shell/LogPanel.h"
#include "shell/ObjectNames.h"
#include "shell/SidePanelBar.h"
#include "shell/TrackListView.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>

using namespace ObjectNames;

UpdateController::UpdateController(const WindowContext &context, QObject *parent)
    : FeatureController(context, parent)
    , run_(context.store, context.ui)
{
    addAction(kUpdateMobile, tr("Update mobile"), &UpdateController::btnUpdateMobileClick);
    addAction(kSpeedUpdateMobile, tr("Update mobile..."), &UpdateController::btnUpdateMobileClick)
        ->setToolTip(tr("Copy the tracklist to the mobile and write its database"));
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
}

void UpdateController::btnUpdateMobileClick()
{
    RunGate::Ticket ticket = context_.enter(RunGate::Kind::Background, tr("Update mobile"));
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
