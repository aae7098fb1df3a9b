#pragma once

#include "platform/RunGate.h"

#include <QChar>
#include <QString>

#include <functional>

namespace iTunesDB {
struct DatabaseReadSink;
}
class LogPanel;
class MediaPreview;
class QMainWindow;
class SidePanelBar;
class TrackListView;
class TrackStore;
class Ui;
class ViewRefresh;
struct Settings;

// What the main window lends its feature controllers: the program's tables and settings, the
// Ui port, the run gate, the one refresh, and the shared widgets. Everything here lives as long
// as the window; a controller keeps the context by value.
struct WindowContext
{
    QMainWindow *window;
    TrackStore &store;
    Settings &settings;
    Ui &ui;
    RunGate &gate;
    ViewRefresh &views;
    SidePanelBar *sideBar;
    TrackListView *trackList;
    LogPanel *log;
    MediaPreview *preview;
    // The phone's drive letter (PhoneDrive), owned by the phone controller; null until chosen.
    std::function<QChar()> phoneDrive;
    // Given to every read of a database, so that the diagnostic view describes it; may be null.
    const iTunesDB::DatabaseReadSink *databaseReads;

    // Enters the run gate for `command`; when a running command does not allow it, logs which
    // one is running and returns an empty ticket.
    RunGate::Ticket enter(RunGate::Kind kind, const QString &command) const;
    void RefreshViews() const;
};
