#pragma once

#include "common/FakeUi.h"
#include "common/UploadFixture.h"

#include "platform/RunGate.h"
#include "trackstore/TrackStore.h"
#include "transfer/UpdateRun.h"

#include "platform/DriveTable.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QThread>

#include <optional>

#include <atomic>

// An update run on a card folder with a track store, a recording Ui and the run gate.
struct UpdateRunFixture
{
    UploadFixture files;
    TrackStore store;
    FakeUi ui;
    RunGate gate;
    UpdateRun run{store, ui};
    // What the run asked of the window.
    QList<bool> &locks = ui.trackListLocks;
    QList<bool> &timer = ui.detectionTimer;
    int &beeps = ui.beeps;
    // The free space the run sees; a test can hold the copy worker at its space check.
    std::atomic<qint64> free{qint64(1) << 40};
    std::atomic<int> spaceChecks{0};
    std::atomic<int> holdAtCheck{-1}; // the worker waits at this space check until released
    std::atomic<bool> release{false};
    // The free space at the n-th look (the first is the space check of Start); set before Start.
    std::function<qint64(int n)> freeAt = [this](int) { return free.load(); };

    UpdateRunFixture()
    {
        store.PlaylistNames() = {QStringLiteral("All music")};
        run.setDriveSpaceSource([this](QChar) {
            const int n = ++spaceChecks;
            if (n == holdAtCheck.load()) {
                while (!release)
                    QThread::msleep(1);
            }
            return freeAt(n);
        });
    }

    UploadSettings settings() const
    {
        UploadSettings s;
        s.phoneDrive = u'E';
        s.rename = false;
        s.programs = UploadFixture::Programs();
        s.aacInfo.aacd = s.programs.aacd;
        return s;
    }

    // Appends a tracklist row for `path` (Size from the file) and puts it into All Music.
    TrackTable::RowId addRow(const QString &path, const QString &bitRate,
                             const QString &artist = QStringLiteral("Artist"),
                             const QString &title = QStringLiteral("Title"),
                             const QString &time = QStringLiteral("0:01"))
    {
        const QFileInfo info(HostPath(path));
        const TrackTable::RowId id =
            store.AppendTrack(store.TrackListHolder(), {{TrackColumn::Artist, artist},
                                                        {TrackColumn::Title, title},
                                                        {TrackColumn::Album, QStringLiteral("Album")},
                                                        {TrackColumn::Time, time},
                                                        {TrackColumn::Size, QString::number(info.size())},
                                                        {TrackColumn::FileName, path},
                                                        {TrackColumn::BitRate, bitRate},
                                                        {TrackColumn::UID, QStringLiteral("0")}});
        store.PlaylistRows(0) << QString::number(store.TrackCount() - 1);
        return id;
    }

    QString fileName(int row) const { return store.TrackListHolder().value(TrackColumn::FileName, row); }

    // Starts the run and waits for its end; the outcome, or nothing when it did not start or end.
    std::optional<WorkerOutcome> runToEnd(const UploadSettings &s, int timeoutMs = 120000)
    {
        QSignalSpy finished(&run, &UpdateRun::finished);
        if (!start(s))
            return std::nullopt;
        if (finished.isEmpty() && !finished.wait(timeoutMs))
            return std::nullopt;
        return finished.first().at(0).value<WorkerOutcome>();
    }
    std::optional<WorkerOutcome> runToEnd() { return runToEnd(settings()); }
    // Starts the run with a Background ticket of the gate, as the window's controller does.
    bool start(const UploadSettings &s)
    {
        return run.Start(s, gate.enter(RunGate::Kind::Background, QStringLiteral("Update mobile")));
    }

    QString databaseFile() const
    {
        return files.card.filePath(QStringLiteral("iTunes/iTunes_Control/iTunes/iTunesDB"));
    }
    QString playCountsFile() const
    {
        return files.card.filePath(QStringLiteral("iTunes/iTunes_Control/iTunes/Play Counts"));
    }
};
