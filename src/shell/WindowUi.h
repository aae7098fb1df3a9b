#pragma once

#include "shell/ForwardingUi.h"

class LogPanel;
class MediaPreview;
class RunGate;
class QTimer;
class SidePanelBar;
class TrackListView;
class ViewRefresh;

// The Ui port the window's commands get: questions, choosers, log lines and progress go to the
// dialogs' Ui (real dialogs, or a test's scripted one); a command's refresh also reaches the
// window's views through their one refresh signal, and the window around a run (the track list
// lock, the side panels, the preview, Abort, card detection, the beep) is the window's own.
// User-interface thread only.
class WindowUi : public ForwardingUi
{
public:
    // The widgets live as long as the window, which outlives this.
    WindowUi(Ui &dialogs, ViewRefresh &views, const RunGate &gate, TrackListView *trackList, SidePanelBar *sideBar,
             MediaPreview *preview, LogPanel *log, QTimer *detectionTimer);

    void refreshViews() override;
    // The track list is unusable while a holder of the run gate locks it. Each lock is undone by
    // its unlock, which the holder gives while it still holds the gate; an unlock given beside
    // another holder (an add beside an update) leaves the list to that holder, which unlocks it
    // in its turn. So Abort frees the list at once while its run still holds the gate.
    void lockTrackList(bool locked) override;
    void setPanelOpen(Panel panel, bool open) override;
    void closePreview() override;
    void setAbortAvailable(bool available) override;
    void setDetectionTimerEnabled(bool enabled) override;
    void beep() override;

    bool trackListLocked() const { return trackListLocked_; }

private:
    ViewRefresh &views_;
    const RunGate &gate_;
    TrackListView *trackList_;
    SidePanelBar *sideBar_;
    MediaPreview *preview_;
    LogPanel *log_;
    QTimer *detectionTimer_;
    int trackListLocks_ = 0; // locks not undone yet
    bool trackListLocked_ = false;
    int abortOffers_ = 0; // runs that offer Abort now
};
