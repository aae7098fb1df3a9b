#include "RequiredBytes.h"

#include "platform/FilePaths.h"
#include "trackstore/TrackTable.h"

#include <cmath>

RequiredSpace RequiredBytes(const TrackTable &tracks, QChar phoneDrive, bool autoEncode, const QString &maxBitrate)
{
    using namespace TrackColumn;
    RequiredSpace result;
    bool maxOk = false;
    const int maximum = maxBitrate.trimmed().toInt(&maxOk);
    double sum = 0;
    const int rows = tracks.rowCount();
    for (int row = 0; row < rows; ++row) {
        const QString fileName = tracks.value(FileName, row);
        if (FilePaths::IsOnDrive(fileName, phoneDrive))
            continue;
        bool countBySize = true;
        bool numbersOk = true;
        if (autoEncode && maxOk) {
            bool bitRateOk = false;
            const int bitRate = tracks.value(BitRate, row).trimmed().toInt(&bitRateOk);
            if (!bitRateOk) {
                numbersOk = false;
            } else if (bitRate > maximum) {
                bool timeOk = false;
                const int seconds = TimeToSeconds(tracks.value(Time, row), &timeOk);
                if (timeOk) {
                    sum += double(maximum) / 8.0 * double(seconds) * 1024.0;
                    countBySize = false;
                } else {
                    numbersOk = false;
                }
            }
        }
        if (!numbersOk)
            result.countedBySize << FilePaths::FileNamePart(fileName);
        if (countBySize)
            sum += std::max(0.0, tracks.value(Size, row).trimmed().toDouble());
    }
    result.bytes = qint64(std::llround(sum));
    return result;
}
