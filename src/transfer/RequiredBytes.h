#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

class TrackTable;

// What an update run will write to the card.
struct RequiredSpace
{
    qint64 bytes = 0;
    // File names of rows whose Time or BitRate is not a number where the estimate needs it; each
    // is counted by its Size instead (0 when that is no number either).
    QStringList countedBySize;
};

// What one row will take on the card, and how it was counted.
struct RowSpace
{
    double bytes = 0;
    // Its Time or BitRate is not a number where the estimate needs it: counted by its Size.
    bool countedBySize = false;
    // Its Size was counted and is not a number: counted as 0.
    bool sizeUnknown = false;
};

// The limit above which a row is converted: MaxBitrate as a whole number when AutoEncode is on;
// nothing when no row is converted (AutoEncode off, or a limit that is no whole number).
std::optional<int> ConversionLimit(bool autoEncode, const QString &maxBitrate);

// The bit rate a file the phone does not play is counted at, as it is converted whatever
// AutoEncode says: MaxBitrate as a whole number, or 128 when it is not one.
int ForcedConversionRate(const QString &maxBitrate);

// The share of a row that is converted at `rate` kbit/s: rate / 8 * play seconds * 1024, or its
// Size when its Time is no play time.
RowSpace ConvertedRowBytes(const QString &time, const QString &size, int rate);

// One row's share of RequiredBytes: limit / 8 * play seconds * 1024 for a row that will be
// converted (BitRate above `limit`), its Size otherwise. The statistics count by it as well, so
// that they and the space check agree on every row.
RowSpace RowRequiredBytes(const TrackTable &tracks, int row, std::optional<int> limit);
// The same from a row's Time, Size and BitRate texts (a snapshot of the row).
RowSpace RowRequiredBytes(const QString &time, const QString &size, const QString &bitRate, std::optional<int> limit);

// The sum over the rows that are not on the phone of RowRequiredBytes (ConvertedRowBytes at the
// ForcedConversionRate for a file the phone does not play, PhonePlaysFile), summed in floating
// point and rounded at the end. Rows already present on the card count too.
RequiredSpace RequiredBytes(const TrackTable &tracks, QChar phoneDrive, bool autoEncode, const QString &maxBitrate);
