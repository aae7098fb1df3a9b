#pragma once

#include "platform/RunGate.h"

#include <QChar>
#include <QString>

namespace iTunesDB {
struct DatabaseReadSink;
}
class LogPanel;
class MediaPreview;
class QMainWindow;
class QTimer;
class SidePanelBar;
class TrackListView;
class TrackStore;
class Ui;
class UpdateRun;
class ViewRefresh;
class WindowEvents;
class WindowSettings;
struct Settings;

// What the main window lends its feature controllers: the program's tables and settings, the
// Ui port, the run gate, the one refresh and the notices between features, the applied settings,
// the update run, and the shared widgets. Everything here lives as long as the window; a
// controller keeps the context by value.
struct WindowContext
{
    QMainWindow *window;
    TrackStore &store;
    Settings &settings;
    Ui &ui;
    RunGate &gate;
    ViewRefresh &views;
    WindowEvents &events;
    // What applying the settings changes in the window; each feature listens to its part.
    WindowSettings &applied;
    // The update run ("Update mobile..."), which queue processing also starts.
    UpdateRun &updateRun;
    // The phone's drive letter (PhoneDrive): the phone controller chooses it, the others read
    // it. Null until chosen.
    QChar &phoneDrive;
    SidePanelBar *sideBar;
    TrackListView *trackList;
    LogPanel *log;
    MediaPreview *preview;
    // The card-detection timer (TransFlashTimer).
    QTimer *detectionTimer;
    // Given to every read of a database, so that the diagnostic view describes it; may be null.
    const iTunesDB::DatabaseReadSink *databaseReads;

    // Enters the run gate for `command`; when a running command does not allow it, logs which
    // one is running and returns an empty ticket.
    RunGate::Ticket enter(RunGate::Kind kind, const QString &command) const;
    void RefreshViews() const;
};
