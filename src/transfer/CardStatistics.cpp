/*
 * Builds the phone card's read-out: ComputeStatistics names the drive, has MeasureInto fill the
 * drive figures from the given DriveFiguresSource, then walks every tracklist row to add up the
 * track count, the playing time and two byte estimates. The remaining functions turn those numbers
 * into the texts and the percentage shown.
 */
#include "transfer/CardStatistics.h"

#include "intake/AudioFormat.h"
#include "platform/FilePaths.h"
#include "platform/SystemVolumes.h"
#include "trackstore/TrackTable.h"
#include "transfer/RequiredBytes.h"

#include <QLocale>

namespace {

// Floppy letters are never measured; on Windows asking for them would wake the drive.
bool IsFloppyLetter(QChar letter)
{
    const QChar upper = letter.toUpper();
    return upper == u'A' || upper == u'B';
}

void MeasureInto(CardStatistics &stats, QChar phoneDrive, const DriveFiguresSource &space)
{
    if (phoneDrive.isNull())
        return; // no drive chosen: not reachable
    if (IsFloppyLetter(phoneDrive)) {
        stats.drive = CardStatistics::Drive::Skipped;
        return;
    }
    // Without a source the default figures of -1 apply, so the drive stays NotReachable.
    const DriveFigures measured = space ? space(phoneDrive) : DriveFigures();
    // A total of 0 bytes also leaves the drive NotReachable, which keeps UsedPercent from dividing
    // by it.
    if (measured.totalBytes <= 0 || measured.freeBytes < 0)
        return;
    stats.drive = CardStatistics::Drive::Measured;
    // Each figure is divided separately, dropping the fraction, and used is their difference:
    // 1,000,000 total and 500,000 free give 976, 488 and 488 KB.
    stats.totalKb = measured.totalBytes / 1024;
    stats.freeKb = measured.freeBytes / 1024;
    stats.usedKb = stats.totalKb - stats.freeKb;
}

} // namespace

DriveFigures MeasureDrive(QChar letter)
{
    return {DriveTotalBytes(letter), DriveFreeBytes(letter)};
}

CardStatistics ComputeStatistics(const TrackTable &tracks, QChar phoneDrive, const EstimateSettings &settings,
                                 const DriveFiguresSource &space)
{
    CardStatistics stats;
    if (!phoneDrive.isNull())
        stats.driveText = QString(phoneDrive.toUpper()) + u':';
    MeasureInto(stats, phoneDrive, space);

    stats.trackCount = tracks.rowCount();
    const std::optional<int> limit = ConversionLimit(settings.autoEncode, settings.maxBitrate);
    for (int row = 0; row < stats.trackCount; ++row) {
        bool timeOk = false;
        stats.totalSeconds += TimeToSeconds(tracks.value(TrackColumn::Time, row), &timeOk);

        const bool onPhone =
            !phoneDrive.isNull() && FilePaths::IsOnDrive(tracks.value(TrackColumn::FileName, row), phoneDrive);
        // A PC row with AutoEncode on needs a whole-number bitrate limit to compare against, so a
        // missing limit makes the whole estimate unusable.
        if (!onPhone && settings.autoEncode && !limit)
            stats.estimatesMade = false;
        // A PC row counts as the update's space check counts it; a row on the phone by its Size.
        const RowSpace estimate =
            onPhone || PhonePlaysFile(tracks.value(TrackColumn::FileName, row))
                ? RowRequiredBytes(tracks, row, onPhone ? std::optional<int>() : limit)
                : ConvertedRowBytes(tracks.value(TrackColumn::Time, row), tracks.value(TrackColumn::Size, row),
                                    ForcedConversionRate(settings.maxBitrate));
        stats.allFilesBytes += estimate.bytes;
        if (!onPhone)
            stats.neededBytes += estimate.bytes;
        // A row that counts as 0 for its time or its size is counted here, so the read-out can say
        // how many rows the totals leave out.
        if (!timeOk || estimate.sizeUnknown)
            ++stats.uncountedRows;
        if (estimate.countedBySize)
            ++stats.countedBySizeRows;
    }
    // Partial sums would mislead, so every estimate is zeroed once any row could not be estimated.
    if (!stats.estimatesMade) {
        stats.allFilesBytes = 0;
        stats.neededBytes = 0;
        stats.countedBySizeRows = 0;
    }
    return stats;
}

int UsedPercent(qint64 usedKb, qint64 totalKb)
{
    if (totalKb <= 0 || usedKb <= 0)
        return 0;
    // Whole-number arithmetic, so that an exact half is recognised as one.
    const qint64 scaled = usedKb * 100;
    qint64 percent = scaled / totalKb;
    const qint64 twiceRest = 2 * (scaled % totalKb);
    // The rounding is done on the remainder, ties going to the even neighbour: 1 of 8 gives 12
    // remainder 4, a tie with 12 even, so 12; 3 of 8 gives 37, a tie with 37 odd, so 38.
    if (twiceRest > totalKb || (twiceRest == totalKb && percent % 2 != 0))
        ++percent;
    return int(percent);
}

QString UsedPercentText(int percent)
{
    return QString::number(percent) + u'%';
}

QString FreeSpaceText(qint64 freeKb)
{
    return QString::number(freeKb) + QStringLiteral(" kb");
}

QString DurationText(qint64 seconds)
{
    const auto twoDigits = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    // Hours are not wrapped, so 3723 seconds give "01:02:03" and longer times give more hour
    // digits.
    return twoDigits(seconds / 3600) + u':' + twoDigits(seconds / 60 % 60) + u':' + twoDigits(seconds % 60);
}

QString EstimateText(double bytes, const QLocale &locale)
{
    QLocale grouped = locale;
    // Clearing only OmitGroupSeparator forces the thousands separator while the locale's other
    // number options stay as they were.
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    // The estimate is rounded to whole KB: 1,263,616 bytes give 1234, shown as "1,234 KB" in an
    // English locale.
    return grouped.toString(qRound64(bytes / 1024.0)) + QStringLiteral(" KB");
}
