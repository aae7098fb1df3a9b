/*
 * Implements the window's side of the Ui port on top of ForwardingUi. Refreshes reach both the
 * forwarded Ui and the window's views. Track-list locks and Abort offers are counted here, so
 * overlapping runs give the list and the Abort button back only when no run still needs them.
 */
#include "shell/WindowUi.h"

#include "platform/MediaPreview.h"
#include "platform/RunGate.h"
#include "shell/LogPanel.h"
#include "shell/ObjectNames.h"
#include "shell/SidePanelBar.h"
#include "shell/TrackListView.h"
#include "shell/ViewRefresh.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

WindowUi::WindowUi(Ui &dialogs, ViewRefresh &views, const RunGate &gate, TrackListView *trackList,
                   SidePanelBar *sideBar, MediaPreview *preview, LogPanel *log, QTimer *detectionTimer)
    : ForwardingUi(dialogs)
    , views_(views)
    , gate_(gate)
    , trackList_(trackList)
    , sideBar_(sideBar)
    , preview_(preview)
    , log_(log)
    , detectionTimer_(detectionTimer)
{
}

void WindowUi::refreshViews()
{
    ForwardingUi::refreshViews();
    views_.RefreshViews();
}

void WindowUi::lockTrackList(bool locked)
{
    if (locked) {
        ++trackListLocks_;
        trackListLocked_ = true;
    } else {
        // An unlock without a matching lock leaves the count at zero instead of going negative.
        if (trackListLocks_ > 0)
            --trackListLocks_;
        // With a count of 0, the list still stays locked while more than one holder has the gate.
        // For example, with one lock and two holders, the unlock gives a count of 0 but two
        // holders, so the list stays disabled.
        trackListLocked_ = trackListLocks_ > 0 || gate_.holderCount() > 1;
    }
    trackList_->setEnabled(!trackListLocked_);
}

void WindowUi::setPanelOpen(Panel panel, bool open)
{
    using namespace ObjectNames;
    sideBar_->setPanelOpen(QLatin1String(panel == Panel::Log ? kLogPanel : kPlaylistsPanel), open);
}

void WindowUi::closePreview()
{
    preview_->close();
}

void WindowUi::setAbortAvailable(bool available)
{
    // Several runs may offer Abort at once (an add beside an update); the end of one leaves it
    // to the others.
    if (available)
        ++abortOffers_;
    else if (abortOffers_ > 0)
        --abortOffers_;
    log_->abortButton()->setEnabled(abortOffers_ > 0);
}

void WindowUi::setDetectionTimerEnabled(bool enabled)
{
    if (enabled)
        detectionTimer_->start();
    else
        detectionTimer_->stop();
}

void WindowUi::beep()
{
    QApplication::beep();
}
