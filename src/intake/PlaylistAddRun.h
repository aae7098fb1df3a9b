#pragma once

#include "AddRun.h"
#include "IntakeSettings.h"
#include "PlaylistImport.h"
#include "platform/RunGate.h"

#include <QObject>
#include <QStringList>

#include <optional>

// Files picked or dropped for the tracklist that may include playlist files (.m3u, .m3u8,
// .pls): the music files are added as AddRun adds them, then each playlist file in turn through
// PlaylistImport, its entries read on the worker of the same AddRun. The run gate's ticket is held
// until the last of them ends; Abort stops the add in hand and the playlist files after it.
// Without playlist files it is AddRun's add exactly. Made and called on the user-interface thread.
class PlaylistAddRun : public QObject
{
    Q_OBJECT

public:
    PlaylistAddRun(AddRun &adds, TrackStore &store, Ui &ui, QObject *parent = nullptr);

    // The tracklist's "Add file(s)...": the file dialog with the music files' and the playlist
    // files' filters, then AddPaths with the duplicate check. False when the dialog was cancelled
    // (the views are refreshed then, as after any add).
    bool AddFiles(const IntakeSettings &settings, RunGate::Ticket ticket);
    // Adds `paths` in order: music files with `checkDuplicates`, playlist files each as a whole.
    void AddPaths(const QStringList &paths, bool checkDuplicates, const IntakeSettings &settings,
                  RunGate::Ticket ticket);

    bool running() const { return active_; }
    // The Log panel's "Abort".
    void Abort();

signals:
    // The last add of the paths ended.
    void finished();

private:
    void stepEnded(const FileIntake::Result &result);
    void startNext();
    void end();

    AddRun &adds_;
    TrackStore &store_;
    Ui &ui_;
    IntakeSettings settings_;
    QStringList lists_; // playlist files still to add
    std::optional<PlaylistImport> current_;
    RunGate::Ticket ticket_;
    bool active_ = false;
    bool aborted_ = false;
};
