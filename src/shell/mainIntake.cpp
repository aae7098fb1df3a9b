// The main window's commands that bring music in: "Add file(s)...", "Add directory..." and
// files dropped from the desktop. The logic lives in intake/FileIntake.

#include "shell/MainWindow.h"

#include "settings/SettingsForRuns.h"
#include "TrackListView.h"
#include "intake/FileIntake.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

template <typename Command> void MainWindow::runIntake(Command command)
{
    // The track list is locked while files come in, so that no command of it can start inside
    // the run; the window still repaints and shows progress between files.
    JvPlaylist->setEnabled(false);
    FileIntake intake(store_, *ui_, IntakeSettingsOf(settings_));
    intake.setBetweenFiles([] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    command(intake);
    JvPlaylist->setEnabled(true);
    RefreshViews();
}

void MainWindow::btnAddFileClick()
{
    runIntake([](FileIntake &intake) { intake.AddFilesCommand(); });
}

void MainWindow::btnAddDIRClick()
{
    runIntake([](FileIntake &intake) { intake.AddDirectoryCommand(); });
}

void MainWindow::DropFiles(const QStringList &paths)
{
    runIntake([&paths](FileIntake &intake) { intake.DropFiles(paths); });
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    DropFiles(paths);
}
