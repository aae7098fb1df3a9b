#include "transfer/CardStatistics.h"

#include "platform/FilePaths.h"
#include "platform/SystemVolumes.h"
#include "trackstore/TrackTable.h"

#include <QLocale>

namespace {

qint64 WholeNumber(const QString &text, bool *ok)
{
    return text.trimmed().toLongLong(ok);
}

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
    const DriveFigures measured = space ? space(phoneDrive) : DriveFigures();
    if (measured.totalBytes <= 0 || measured.freeBytes < 0)
        return;
    stats.drive = CardStatistics::Drive::Measured;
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
    bool limitOk = false;
    const qint64 limit = WholeNumber(settings.maxBitrate, &limitOk);
    for (int row = 0; row < stats.trackCount; ++row) {
        bool rowOk = true;
        bool ok = false;
        const qint64 seconds = TimeToSeconds(tracks.value(TrackColumn::Time, row), &ok);
        rowOk = rowOk && ok;
        stats.totalSeconds += seconds;

        const bool onPhone = !phoneDrive.isNull() && FilePaths::IsOnDrive(tracks.value(TrackColumn::FileName, row), phoneDrive);
        bool converted = false;
        if (!onPhone && settings.autoEncode) {
            const qint64 bitRate = WholeNumber(tracks.value(TrackColumn::BitRate, row), &ok);
            rowOk = rowOk && ok;
            if (!limitOk)
                stats.estimatesMade = false;
            converted = ok && limitOk && bitRate > limit;
        }
        double estimate = 0;
        if (converted) {
            estimate = double(limit) / 8.0 * double(seconds) * 1024.0;
        } else {
            const qint64 size = WholeNumber(tracks.value(TrackColumn::Size, row), &ok);
            rowOk = rowOk && ok;
            estimate = ok ? double(size) : 0.0;
        }
        stats.allFilesBytes += estimate;
        if (!onPhone)
            stats.neededBytes += estimate;
        if (!rowOk)
            ++stats.uncountedRows;
    }
    if (!stats.estimatesMade) {
        stats.allFilesBytes = 0;
        stats.neededBytes = 0;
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
    return twoDigits(seconds / 3600) + u':' + twoDigits(seconds / 60 % 60) + u':' + twoDigits(seconds % 60);
}

QString EstimateText(double bytes, const QLocale &locale)
{
    QLocale grouped = locale;
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(qRound64(bytes / 1024.0)) + QStringLiteral(" KB");
}
