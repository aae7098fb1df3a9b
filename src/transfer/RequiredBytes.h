#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class TrackTable;

// What an update run will write to the card.
struct RequiredSpace {
    qint64 bytes = 0;
    // File names of rows whose Time or BitRate is not a number where the estimate needs it; each
    // is counted by its Size instead (0 when that is no number either).
    QStringList countedBySize;
};

// The sum over the rows that are not on the phone: MaxBitrate / 8 * play seconds * 1024 for a
// row that will be converted (AutoEncode on, BitRate above MaxBitrate), its Size otherwise;
// summed in floating point and rounded at the end. Rows already present on the card count too.
RequiredSpace RequiredBytes(const TrackTable &tracks, QChar phoneDrive, bool autoEncode, const QString &maxBitrate);

// One row's part of RequiredBytes, from its Time, Size and BitRate texts (a row on the phone is
// left out before); `countedBySize` is set when a text the estimate needs is not a number.
double RowRequiredBytes(const QString &time, const QString &size, const QString &bitRate, bool autoEncode,
                        const QString &maxBitrate, bool *countedBySize);
