#pragma once

#include "ThreadConvertNow.h"
#include "platform/RunGate.h"
#include "platform/WorkerOutcome.h"

#include <QList>
#include <QObject>

class TrackStore;
class Ui;

// "Convert selected...": converts the tracks behind the selected lines of the track list view,
// in line order, on the ThreadConvertNow worker, and applies each converted row's new FileName,
// Size and BitRate by its stable row identity. The run holds the run gate (a Background ticket
// the caller passes) and keeps the track list locked from its start until its worker has ended,
// also after Abort; its finish step redisplays the views, fills the bars, unlocks the list and
// leaves the gate. A window controller drives it; the run tells the window what it needs (the
// lock, the preview, the Log panel, Abort) through the Ui port. User-interface thread.
class ConvertSelected : public QObject
{
    Q_OBJECT

public:
    ConvertSelected(TrackStore &store, Ui &ui, QObject *parent = nullptr);
    ~ConvertSelected() override;

    // Starts the run over `selectedLines` (ascending) of the selected playlist's view, which has
    // `lineCount` lines, and returns at once. `ticket` is the caller's Background ticket; the run
    // keeps it to its end. With "Replace source files" on, it first asks once whether the source
    // files may be replaced (ReplaceQuestion). False when it did not start (an empty ticket, a run
    // goes on, or the answer was No: then nothing is converted and nothing changes).
    bool Start(const QList<int> &selectedLines, int lineCount, const ConvertSelectedSettings &settings,
               RunGate::Ticket ticket);
    // Abort: the program in progress is ended and no further file is started; the run ends
    // when its worker has.
    void Abort();

    bool running() const { return ticket_.valid(); }

    // The folder the destination box starts with: C:\TEMP\ on Windows, the Music folder's
    // "Converted" elsewhere.
    static QString DefaultDestinationFolder();

signals:
    // The run has ended (after its finish step).
    void finished(const WorkerOutcome &outcome);

private:
    std::vector<SelectedRow> selectedRows(const QList<int> &lines);
    void applyEdit(const RowEdit &edit);
    void workerFinished(const WorkerOutcome &outcome, int failedFiles);
    // Offers Abort to the window, or withdraws the offer, once each.
    void offerAbort(bool offered);

    TrackStore &store_;
    Ui &ui_;
    RunGate::Ticket ticket_;
    int overallMaximum_ = 1;
    int skippedLines_ = 0; // selected lines that name no row
    bool abortOffered_ = false;
    ThreadConvertNow worker_;
};
