#pragma once

#include "common/FakeUi.h"
#include "common/UploadFixture.h"

#include "platform/RunGate.h"
#include "trackstore/TrackStore.h"
#include "transfer/UpdateRun.h"

#include "platform/DriveTable.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

// An update run on a card folder with a track store, a recording Ui and the run gate.
struct UpdateRunFixture
{
    // How long a test waits for an event of the run: long enough for a machine under heavy load
    // (the waits end at the event, so a passing test never waits this long).
    static constexpr int kLongWaitMs = 180000;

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
    // The free space at the n-th look (the first is the space check of Start); set before Start.
    std::function<qint64(int n)> freeAt = [this](int) { return free.load(); };

    UpdateRunFixture()
    {
        store.PlaylistNames() = {QStringLiteral("All music")};
        run.setDriveSpaceSource([this](QChar) {
            const int n = ++spaceChecks;
            if (n == holdAtCheck.load()) {
                std::unique_lock lock(holdMutex_);
                held_ = true;
                // A test that fails before it releases the worker lets it go on after the limit.
                released_.wait_for(lock, std::chrono::milliseconds(kLongWaitMs), [this] { return release_; });
            }
            return freeAt(n);
        });
    }

    ~UpdateRunFixture() { releaseCheck(); }

    // Waits (with the event loop running) until the worker holds at the space check holdAtCheck.
    bool waitAtCheck()
    {
        return QTest::qWaitFor(
            [this] {
                const std::lock_guard lock(holdMutex_);
                return held_;
            },
            kLongWaitMs);
    }
    // Lets the worker held at its space check go on.
    void releaseCheck()
    {
        {
            const std::lock_guard lock(holdMutex_);
            release_ = true;
        }
        released_.notify_all();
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
    std::optional<WorkerOutcome> runToEnd(const UploadSettings &s, int timeoutMs = kLongWaitMs)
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

private:
    std::mutex holdMutex_;
    std::condition_variable released_;
    bool held_ = false;
    bool release_ = false;
};
