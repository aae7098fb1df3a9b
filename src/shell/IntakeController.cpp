#include "shell/IntakeController.h"

#include "intake/AddRun.h"
#include "intake/PlaylistAddRun.h"
#include "settings/SettingsForRuns.h"
#include "shell/LogPanel.h"
#include "shell/ObjectNames.h"
#include "shell/TrackListView.h"

#include <QPushButton>

using namespace ObjectNames;

IntakeController::IntakeController(const WindowContext &context, QObject *parent)
    : FeatureController(context, parent)
    , adds_(new AddRun(context.store, context.ui, this))
    , playlistAdds_(new PlaylistAddRun(*adds_, context.store, context.ui, this))
{
    connect(context.log->abortButton(), &QPushButton::clicked, adds_, &AddRun::Abort);
    connect(context.log->abortButton(), &QPushButton::clicked, playlistAdds_, &PlaylistAddRun::Abort);
    addAction(kAddFiles, QStringLiteral("Add file(s)..."), &IntakeController::addFiles);
    addAction(kAddDirectory, QStringLiteral("Add directory..."), &IntakeController::addFolder);
    addAction(kPopupAddFiles, QStringLiteral("Add file(s)..."), &IntakeController::addFiles);
    addAction(kSpeedAddFile, QStringLiteral("Add file(s)..."), &IntakeController::addFiles)
        ->setToolTip(QStringLiteral("Add file(s) to tracklist"));
    addAction(kSpeedAddDirectory, QStringLiteral("Add directory..."), &IntakeController::addFolder)
        ->setToolTip(QStringLiteral("Add files from directory and sub-directories to tracklist"));
    // Files dropped on the track list are added as files dropped anywhere on the window are.
    connect(context.trackList, &TrackListView::filesDropped, this, &IntakeController::DropFiles);
}

bool IntakeController::running() const
{
    return adds_->running() || playlistAdds_->running();
}

void IntakeController::waitForFinished()
{
    // Each add of a playlist file starts when the one before it has ended.
    do
        adds_->waitForFinished();
    while (adds_->running());
}

// Adding only appends rows, so it may run beside an update run, but never beside a scan or
// another add: the gate refuses those. The add holds its ticket until its last row is in.
void IntakeController::addFiles()
{
    if (RunGate::Ticket ticket = context_.enter(RunGate::Kind::Append, QStringLiteral("Add file(s)...")))
        playlistAdds_->AddFiles(IntakeSettingsOf(context_.settings, context_.phoneDrive), std::move(ticket));
}

void IntakeController::addFolder()
{
    if (RunGate::Ticket ticket = context_.enter(RunGate::Kind::Append, QStringLiteral("Add directory...")))
        adds_->AddDirectory(AddRun::Target::Tracklist, IntakeSettingsOf(context_.settings, context_.phoneDrive),
                            std::move(ticket));
}

void IntakeController::DropFiles(const QStringList &paths)
{
    if (RunGate::Ticket ticket = context_.enter(RunGate::Kind::Append, QStringLiteral("Add file(s)...")))
        playlistAdds_->AddPaths(paths, false, IntakeSettingsOf(context_.settings, context_.phoneDrive),
                                std::move(ticket));
}
