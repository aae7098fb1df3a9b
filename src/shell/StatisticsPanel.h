#pragma once

#include "transfer/CardStatistics.h"

#include <QWidget>

#include <functional>

struct Settings;
class QLabel;
class QProgressBar;
class TrackStore;

// The contents of the "Statistics" side panel: the selected drive, its used share with a bar,
// its free space, the number of tracks with their playing time, and the two size estimates,
// with "Refresh" under them. Nothing refreshes it when the tracklist changes; the button and the
// opening of the panel do. A line under the read-outs says what could not be measured or counted.
// User-interface thread.
class StatisticsPanel : public QWidget
{
    Q_OBJECT

public:
    // `phoneDrive` gives the phone's drive letter (null when none is chosen); AutoEncode and
    // MaxBitrate are read from `settings` as they stand in the options dialog.
    StatisticsPanel(const TrackStore &store, const Settings &settings, std::function<QChar()> phoneDrive,
                    QWidget *parent = nullptr);

    // Where the drive is measured: the system unless a test says otherwise.
    void setDriveFiguresSource(DriveFiguresSource source) { space_ = std::move(source); }

    // Recomputes every read-out.
    void RefreshStatistics();

private:
    QLabel *addReadout(const QString &caption, const QString &objectName, const QString &startText);
    void showBar();

    const TrackStore &store_;
    const Settings &settings_;
    std::function<QChar()> phoneDrive_;
    DriveFiguresSource space_ = MeasureDrive;
    // The bar's figures in units of 1024 bytes; the bar itself may show them scaled down.
    qint64 barMaximumKb_ = 0;
    qint64 barPositionKb_ = 0;

    QLabel *drive_;
    QLabel *usedPercent_;
    QProgressBar *usedBar_;
    QLabel *freeSpace_;
    QLabel *totalFiles_;
    QLabel *totalDuration_;
    QLabel *allFilesSize_;
    QLabel *neededSpace_;
    QLabel *note_;
};
