#include "shell/IntakeController.h"

#include "intake/FileIntake.h"
#include "platform/Ui.h"
#include "settings/SettingsForRuns.h"
#include "shell/ObjectNames.h"

#include <QApplication>

using namespace ObjectNames;

IntakeController::IntakeController(const WindowContext &context, QObject *parent)
    : FeatureController(context, parent)
{
    addAction(kAddFiles, QStringLiteral("Add file(s)..."), &IntakeController::btnAddFileClick);
    addAction(kAddDirectory, QStringLiteral("Add directory..."), &IntakeController::btnAddDIRClick);
    addAction(kPopupAddFiles, QStringLiteral("Add file(s)..."), &IntakeController::btnAddFileClick);
    addAction(kSpeedAddFile, QStringLiteral("Add file(s)..."), &IntakeController::btnAddFileClick)
        ->setToolTip(QStringLiteral("Add file(s) to tracklist"));
    addAction(kSpeedAddDirectory, QStringLiteral("Add directory..."), &IntakeController::btnAddDIRClick)
        ->setToolTip(QStringLiteral("Add files from directory and sub-directories to tracklist"));
}

template <typename Command> void IntakeController::runIntake(const QString &name, Command command)
{
    // Adding only appends rows, so it may run beside an update run, but never beside a scan or
    // another add: the gate refuses those.
    RunGate::Ticket ticket = context_.enter(RunGate::Kind::Append, name);
    if (!ticket)
        return;
    // The track list is locked while files come in, so that no command of it can start inside
    // the run; the window still repaints and shows progress between files.
    context_.ui.lockTrackList(true);
    FileIntake intake(context_.store, context_.ui, IntakeSettingsOf(context_.settings));
    intake.setBetweenFiles([] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    command(intake);
    // Unlocked while the ticket is held: beside an update run the list stays locked for that run.
    context_.ui.lockTrackList(false);
}

void IntakeController::btnAddFileClick()
{
    runIntake(QStringLiteral("Add file(s)..."), [](FileIntake &intake) { intake.AddFilesCommand(); });
}

void IntakeController::btnAddDIRClick()
{
    runIntake(QStringLiteral("Add directory..."), [](FileIntake &intake) { intake.AddDirectoryCommand(); });
}

void IntakeController::DropFiles(const QStringList &paths)
{
    runIntake(QStringLiteral("Add file(s)..."), [&paths](FileIntake &intake) { intake.DropFiles(paths); });
}
