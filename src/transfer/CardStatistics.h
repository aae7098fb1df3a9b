#pragma once

#include <QChar>
#include <QString>

#include <functional>

class QLocale;
class TrackTable;

// Free and total bytes of a drive; -1 when it cannot be measured.
struct DriveFigures
{
    qint64 totalBytes = -1;
    qint64 freeBytes = -1;
};

// Where the statistics measure the phone's drive: the system (MeasureDrive) or a test's figures.
using DriveFiguresSource = std::function<DriveFigures(QChar letter)>;

// The drive's figures from the program's drive table (DriveTotalBytes, DriveFreeBytes).
DriveFigures MeasureDrive(QChar letter);

// The two settings the size estimates follow, as they stand in the options dialog.
struct EstimateSettings
{
    bool autoEncode = true;
    QString maxBitrate = QStringLiteral("128");
};

// How full the phone's card is and how much room the tracklist needs, in numbers. Sizes of the
// drive are in units of 1024 bytes (div, the fraction discarded); estimates are in bytes.
struct CardStatistics
{
    enum class Drive {
        Measured,     // the drive figures below hold
        NotReachable, // no drive, or it cannot be measured or reports 0 bytes: 0 % used
        Skipped,      // floppy letters A and B are never measured; the figures shown stay
    };

    QString driveText; // "E:"
    Drive drive = Drive::NotReachable;
    qint64 totalKb = 0; // the used-space bar's maximum
    qint64 usedKb = 0;  // its position
    qint64 freeKb = 0;

    int trackCount = 0;
    qint64 totalSeconds = 0;

    // False when the estimates could not be made because the bitrate limit is not a whole
    // number while a PC row needed the comparison; the estimates shown then stay.
    bool estimatesMade = true;
    double allFilesBytes = 0; // every row, once on the phone
    double neededBytes = 0;   // the rows not yet on the phone
    // Rows whose Time, or Size where the estimate used it, is not a number; that value counts as 0.
    int uncountedRows = 0;
    // PC rows whose Time or BitRate is not a number where the estimate needs it; they count by
    // their Size, as the update's space check counts them.
    int countedBySizeRows = 0;
};

// The statistics of every row of `tracks` against the phone drive `phoneDrive` (null when
// none is chosen). A row is on the phone when its FileName lies on that drive; every other
// row is a PC row. A PC row counts as RowRequiredBytes counts it for the update's space check:
// with AutoEncode on and its bit rate above the limit, at the size it will have once converted
// (limit / 8 * seconds * 1024 bytes); otherwise by its Size.
CardStatistics ComputeStatistics(const TrackTable &tracks, QChar phoneDrive, const EstimateSettings &settings,
                                 const DriveFiguresSource &space);

// The used share in whole percent, exact halves to the even neighbour; 0 for a total of 0.
int UsedPercent(qint64 usedKb, qint64 totalKb);

// Read-out texts: "45%", "256000 kb" (no digit grouping), "01:02:03" (hours may have more
// digits: "123:00:05"), and an estimate in KB with the locale's thousands separator ("1,234 KB").
QString UsedPercentText(int percent);
QString FreeSpaceText(qint64 freeKb);
QString DurationText(qint64 seconds);
QString EstimateText(double bytes, const QLocale &locale);
