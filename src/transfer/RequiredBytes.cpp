/*
 * Estimates the bytes an update run writes to the card, row by row, and sums them. ConversionLimit
 * decides whether a row is converted at all. A row the phone plays keeps its Size unless its
 * BitRate exceeds the limit, in which case it is counted at the limit rate. A row the phone does
 * not play is always counted at ForcedConversionRate. Where Time or BitRate cannot be read, the
 * row falls back to its Size and its file name is reported in countedBySize.
 */
#include "RequiredBytes.h"

#include "intake/AudioFormat.h"
#include "platform/FilePaths.h"
#include "trackstore/TrackTable.h"

#include <cmath>

std::optional<int> ConversionLimit(bool autoEncode, const QString &maxBitrate)
{
    bool ok = false;
    const int limit = maxBitrate.trimmed().toInt(&ok);
    // AutoEncode off yields no limit even for a valid number, and text such as "abc" yields none
    // even with AutoEncode on.
    if (!autoEncode || !ok)
        return std::nullopt;
    return limit;
}

int ForcedConversionRate(const QString &maxBitrate)
{
    // Passing true makes the answer depend only on the text: "192" gives 192, and "" or "fast"
    // gives 128.
    return ConversionLimit(true, maxBitrate).value_or(128);
}

namespace {

RowSpace SizeBytes(const QString &size, RowSpace result)
{
    bool sizeOk = false;
    const double bytes = size.trimmed().toDouble(&sizeOk);
    // A Size that is no number or is not finite counts as 0 and is flagged. A negative Size is
    // clamped to 0 but is not flagged.
    result.sizeUnknown = !sizeOk || !std::isfinite(bytes);
    result.bytes = result.sizeUnknown ? 0.0 : std::max(0.0, bytes);
    return result;
}

} // namespace

RowSpace ConvertedRowBytes(const QString &time, const QString &size, int rate)
{
    bool timeOk = false;
    const int seconds = TimeToSeconds(time, &timeOk);
    RowSpace result;
    if (timeOk) {
        // Kilobits per second over 8 gives KiB per second, times seconds, times 1024. For example,
        // 128 kbit/s for 180 s gives 16 * 180 * 1024 = 2,949,120 bytes.
        result.bytes = double(rate) / 8.0 * double(seconds) * 1024.0;
        return result;
    }
    result.countedBySize = true;
    return SizeBytes(size, result);
}

RowSpace RowRequiredBytes(const QString &time, const QString &size, const QString &bitRate, std::optional<int> limit)
{
    RowSpace result;
    if (limit) {
        bool bitRateOk = false;
        const int rate = bitRate.trimmed().toInt(&bitRateOk);
        // An unreadable BitRate cannot be compared with the limit, so the row falls back to its
        // Size and is reported.
        if (!bitRateOk) {
            result.countedBySize = true;
        } else if (rate > *limit) {
            bool timeOk = false;
            const int seconds = TimeToSeconds(time, &timeOk);
            if (timeOk) {
                result.bytes = double(*limit) / 8.0 * double(seconds) * 1024.0;
                return result;
            }
            result.countedBySize = true;
        }
    }
    // Reached with no limit, with a rate at or under the limit, or after a fallback. Only the
    // fallback paths have countedBySize set.
    return SizeBytes(size, result);
}

RowSpace RowRequiredBytes(const TrackTable &tracks, int row, std::optional<int> limit)
{
    using namespace TrackColumn;
    return RowRequiredBytes(tracks.value(Time, row), tracks.value(Size, row), tracks.value(BitRate, row), limit);
}

RequiredSpace RequiredBytes(const TrackTable &tracks, QChar phoneDrive, bool autoEncode, const QString &maxBitrate)
{
    RequiredSpace result;
    const std::optional<int> limit = ConversionLimit(autoEncode, maxBitrate);
    double sum = 0;
    const int rows = tracks.rowCount();
    for (int row = 0; row < rows; ++row) {
        const QString fileName = tracks.value(TrackColumn::FileName, row);
        // Files already on the phone drive need no new space.
        if (FilePaths::IsOnDrive(fileName, phoneDrive))
            continue;
        const RowSpace space = PhonePlaysFile(fileName) ? RowRequiredBytes(tracks, row, limit)
                                                        : ConvertedRowBytes(tracks.value(TrackColumn::Time, row),
                                                                            tracks.value(TrackColumn::Size, row),
                                                                            ForcedConversionRate(maxBitrate));
        if (space.countedBySize)
            result.countedBySize << FilePaths::FileNamePart(fileName);
        sum += space.bytes;
    }
    // Rounding once after the sum avoids losing fractions on every row.
    result.bytes = qint64(std::llround(sum));
    return result;
}
