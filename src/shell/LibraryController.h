#pragma once

#include "shell/FeatureController.h"
#include "shell/SortItems.h"

#include <QList>

#include <memory>
#include <vector>

class AddRun;
class MediaLibraryPanel;
class QThread;
class QMenu;
class QMimeData;
class TrackTableModel;

// The media library: the "Media DB" panel with its list (MediaDBList), the search box and the
// list's pop-up menu; the "Media Database" menu's commands (adding files, "Delete all dead
// links", "Clear", sorting); and "Copy to tracklist", also by dragging library lines onto the
// track list. Adding to the library and "Delete all dead links" run on worker threads as Append
// commands of the run gate, so "Copy to tracklist" waits until they end; "Clear" and sorting
// change only the library and need no turn at the gate, but wait for those too. The commands live in
// trackstore/MediaLibrary, trackstore/Sorting and intake/FileIntake (intake/AddRun).
class LibraryController : public FeatureController
{
    Q_OBJECT

public:
    explicit LibraryController(const WindowContext &context, QObject *parent = nullptr);
    ~LibraryController() override;

    MediaLibraryPanel *panel() const { return panel_; }
    TrackTableModel *model() const { return model_; }
    // The entries of the "Media Database" menu before its "Sort" submenu, and the submenu's.
    QList<QAction *> menuActions() const;
    QList<QAction *> sortActions() const;

    // Rebuilds the library list from the library; a row that cannot be shown is reported.
    void DisplayMediaLibrary();

    // The library's commands.
    void addFilesToLibrary();
    void addFolderToLibrary();
    void deleteDeadLinks();
    void clearLibrary();
    void sort(SortOrder order);
    // Adds the selected library lines to the tracklist.
    void copySelectedToTracklist();

    // Whether an add or "Delete all dead links" is running, and waiting for it (tests).
    bool running() const;
    void waitForFinished();

private:
    QAction *addSortAction(const char *objectName, const SortItem &item);
    void linesDropped(const QMimeData *data);
    // Runs a short command of the library ("Clear", sorting) unless an add or the dead-link
    // search of the library runs.
    template <typename Command> void runLibraryCommand(Command command);
    // Enters the run gate for an add to the library or "Delete all dead links".
    RunGate::Ticket enterLibraryRun(const QString &name);
    void deadLinksFound();

    TrackTableModel *model_;
    MediaLibraryPanel *panel_;
    QMenu *popup_;
    AddRun *adds_;
    // "Delete all dead links": the worker looking for them, its finds and its gate ticket.
    std::unique_ptr<QThread> deadLinkWorker_;
    std::vector<quint64> deadLinks_;
    RunGate::Ticket deadLinkTicket_;
    QString runName_; // the library's running command
};
