/*
 * Runs "Convert selected..." from the user-interface side. Start refuses without a ticket or while
 * a run or its worker is still going, resolves the selected lines into row snapshots, asks the
 * replace question, and only then keeps the ticket, locks the list, sets both bars and starts the
 * worker. The worker's signals become log lines, Encoding bar values and row edits. running()
 * reads the kept ticket, so Abort and workerFinished ignore any call outside a run. workerFinished
 * reports the outcome, fills the bars, unlocks the list, leaves the gate and emits finished.
 */
#include "ConvertSelected.h"

#include "ReplaceQuestion.h"
#include "i18n/MessageTexts.h"
#include "platform/Ui.h"
#include "trackstore/TrackStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

ConvertSelected::ConvertSelected(TrackStore &store, Ui &ui, QObject *parent)
    : QObject(parent)
    , store_(store)
    , ui_(ui)
{
    connect(&worker_, &RowWorker::logLine, this, [this](const QString &line) { ui_.addLogLine(line); });
    connect(&worker_, &RowWorker::fileProgress, this,
            [this](int percent) { ui_.setProgress(Ui::Bar::Encoding, percent, 100); });
    connect(&worker_, &ThreadConvertNow::rowEdited, this, &ConvertSelected::applyEdit);
    connect(&worker_, &RowWorker::finished, this, &ConvertSelected::workerFinished);
}

ConvertSelected::~ConvertSelected()
{
    // The worker is cancelled and then waited for, so that its thread never outlives the store and
    // Ui it reports to.
    worker_.cancel();
    worker_.wait();
}

QString ConvertSelected::DefaultDestinationFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\TEMP\\");
#else
    QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (music.isEmpty())
        music = QDir::home().filePath(QStringLiteral("Music"));
    return QDir(music).filePath(QStringLiteral("Converted")) + u'/';
#endif
}

bool ConvertSelected::Start(const QList<int> &selectedLines, int lineCount, const ConvertSelectedSettings &settings,
                            RunGate::Ticket ticket)
{
    if (!ticket || running() || worker_.isRunning())
        return false;

    ConvertSelectedJob job;
    job.settings = settings;
    skippedLines_ = 0;
    job.rows = selectedRows(selectedLines);
    // The user's own files are replaced only after one Yes for the whole run.
    const ReplaceQuestion question = ReplaceQuestion::Of(job.rows, settings);
    if (question.needed() && ui_.ask(question.text()) != Ui::Answer::Yes) {
        ui_.addLogLine(Msg(u"convert_declined"));
        return false;
    }
    // The ticket is kept only once the run is certain to start; on any earlier return it leaves
    // with the argument.
    ticket_ = std::move(ticket);

    ui_.lockTrackList(true);
    ui_.closePreview();
    ui_.setPanelOpen(Ui::Panel::Log, true);
    offerAbort(true);

    // The Overall bar ends at one less than the line count, but at least 1: 10 lines give 9, while
    // 0 or 1 lines give 1.
    overallMaximum_ = std::max(lineCount - 1, 1);
    ui_.setProgress(Ui::Bar::Encoding, 0, 100);
    ui_.setProgress(Ui::Bar::Overall, 0, overallMaximum_);

    worker_.start(std::move(job));
    return true;
}

std::vector<SelectedRow> ConvertSelected::selectedRows(const QList<int> &lines)
{
    const TrackTable &tracks = store_.TrackListHolder();
    const QStringList &items = store_.PlaylistRows(store_.SelectedPlaylist());
    std::vector<SelectedRow> rows;
    for (const int line : lines) {
        bool ok = false;
        // A line outside the playlist becomes -1; for example, " 42 " gives row 42 once trimmed.
        const int row = line >= 0 && line < items.size() ? items.at(line).trimmed().toInt(&ok) : -1;
        if (!ok || row < 0 || row >= tracks.rowCount()) {
            ui_.addLogLine(MsgWith(u"line_not_a_track", QString::number(line + 1)));
            ++skippedLines_;
            continue;
        }
        rows.push_back(RowSnapshot::Of(tracks, row));
    }
    return rows;
}

void ConvertSelected::applyEdit(const RowEdit &edit)
{
    // The converter's worker sends only Converted edits.
    store_.ApplyRowEdit(edit);
}

void ConvertSelected::offerAbort(bool offered)
{
    if (offered == abortOffered_)
        return;
    abortOffered_ = offered;
    ui_.setAbortAvailable(offered);
}

void ConvertSelected::Abort()
{
    if (!running())
        return;
    if (abortOffered_)
        ui_.addLogLine(MsgWith(u"abort_stops", ticket_.command()));
    worker_.cancel();
    offerAbort(false);
}

void ConvertSelected::workerFinished(const WorkerOutcome &outcome, int failedFiles)
{
    if (!running())
        return;
    if (outcome.failed()) {
        ui_.addLogLine(outcome.reason());
        ui_.warn(outcome.reason());
    } else if (failedFiles + skippedLines_ > 0) {
        ui_.addLogLine(Msg(u"convert_not_all"));
    }
    ui_.refreshViews();
    ui_.setProgress(Ui::Bar::Overall, overallMaximum_, overallMaximum_);
    ui_.setProgress(Ui::Bar::Encoding, 100, 100);
    // Unlocked while the run still holds the gate, so that an add beside it keeps the list.
    ui_.lockTrackList(false);
    offerAbort(false);
    ticket_.release();
    emit finished(outcome);
}
