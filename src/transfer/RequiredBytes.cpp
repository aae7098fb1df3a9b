#include "RequiredBytes.h"

#include "platform/FilePaths.h"
#include "trackstore/TrackTable.h"

#include <cmath>

RequiredSpace RequiredBytes(const TrackTable &tracks, QChar phoneDrive, bool autoEncode, const QString &maxBitrate)
{
    using namespace TrackColumn;
    RequiredSpace result;
    double sum = 0;
    const int rows = tracks.rowCount();
    for (int row = 0; row < rows; ++row) {
        const QString fileName = tracks.value(FileName, row);
        if (FilePaths::IsOnDrive(fileName, phoneDrive))
            continue;
        bool countedBySize = false;
        sum += RowRequiredBytes(tracks.value(Time, row), tracks.value(Size, row), tracks.value(BitRate, row),
                                autoEncode, maxBitrate, &countedBySize);
        if (countedBySize)
            result.countedBySize << FilePaths::FileNamePart(fileName);
    }
    result.bytes = qint64(std::llround(sum));
    return result;
}

double RowRequiredBytes(const QString &time, const QString &size, const QString &bitRate, bool autoEncode,
                        const QString &maxBitrate, bool *countedBySize)
{
    if (countedBySize)
        *countedBySize = false;
    bool maxOk = false;
    const int maximum = maxBitrate.trimmed().toInt(&maxOk);
    bool numbersOk = true;
    if (autoEncode && maxOk) {
        bool bitRateOk = false;
        const int rate = bitRate.trimmed().toInt(&bitRateOk);
        if (!bitRateOk) {
            numbersOk = false;
        } else if (rate > maximum) {
            bool timeOk = false;
            const int seconds = TimeToSeconds(time, &timeOk);
            if (timeOk)
                return double(maximum) / 8.0 * double(seconds) * 1024.0;
            numbersOk = false;
        }
    }
    if (countedBySize)
        *countedBySize = !numbersOk;
    return std::max(0.0, size.trimmed().toDouble());
}
