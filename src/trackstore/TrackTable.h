#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// A list of tracks held as named text columns of equal length, one row per track.
// Column names match without regard to letter case ("BitRate" and "Bitrate" are one column).
// Asking for a column the table does not declare is a programming error: it asserts in debug
// builds and throws std::logic_error in release builds.
//
// Every row also carries a stable identity (RowId) that follows the row when rows are deleted
// and is never written to any file; workers use it to find their row again.
// Not thread-safe: one thread at a time (workers get a copy).
class TrackTable
{
public:
    using RowId = quint64;

    // trackColumns: the columns that hold one value per row, in declaration order.
    // listColumns: columns that are separate lists, not rows (such as the playlist names).
    explicit TrackTable(const QStringList &trackColumns, const QStringList &listColumns = {});

    QStringList columnNames() const;
    bool hasColumn(QStringView name) const;

    // The column's values. For a track column these are its rows.
    const QStringList &column(QStringView name) const;

    // The number of rows: the length of the FileName column (or the first column without one).
    int rowCount() const;

    // One value of one row. Row must be valid.
    QString value(QStringView name, int row) const;
    void setValue(QStringView name, int row, const QString &value);

    // Appends one row. `values` holds one value per track column in declaration order;
    // missing values are empty text.
    RowId appendRow(const QStringList &values);
    RowId appendRow(QStringList &&values);
    // Makes room for `rows` rows in all, so that appending that many moves nothing.
    void reserveRows(qsizetype rows);
    // Appends one row from name/value pairs; columns not named get empty text.
    RowId appendRow(const std::vector<std::pair<QString, QString>> &namedValues);
    void removeRow(int row);
    // Removes several rows in one pass; `rows` ascending without repeats. The rows that stay
    // keep their order and identities.
    void removeRows(const std::vector<int> &rows);
    void moveRow(int from, int to);
    // Puts the rows in a new order: row i becomes the row that was at order[i]. `order` holds
    // every row exactly once. Identities follow their rows.
    void reorderRows(const std::vector<int> &order);
    // Empties every track column; list columns stay.
    void clearRows();

    RowId rowId(int row) const;
    // The row that carries `id`, or -1 when it is gone. Linear in the row count.
    int rowOfId(RowId id) const;

    // Replaces a whole column. For track columns the caller keeps the lengths equal
    // (rows without identity get a new one on the next read of rowCount-sized data).
    void setColumn(QStringView name, const QStringList &values);
    void appendToColumn(QStringView name, const QString &value);
    void clearColumn(QStringView name);

    // The column as text with one value per line ("\r\n" between lines) and back.
    QString columnText(QStringView name) const;
    void setColumnText(QStringView name, const QString &text);

    // The value of `field` of `row` by the field index scheme:
    // 0 Artist, 1 Title, 2 Album, 3 "Other", 4 Time, 5 Size, 6 FileName, 7 BitRate, 8 "44100".
    QString field(int row, int field) const;

    // Index of the column in declaration order, or -1.
    int indexOf(QStringView name) const;

    // The first row whose value in column `name` equals `value` ignoring letter case, or -1.
    // Served from an index that is built on first use and kept up to date by appendRow, so a
    // run of lookups and appends does not scan the table; any other change drops the index.
    int findRow(QStringView name, const QString &value) const;

private:
    // Appends a row whose i-th track value is valueAt(i), for i below count.
    template <typename ValueAt> RowId appendWith(qsizetype count, ValueAt valueAt);
    struct Column
    {
        QString name;
        QStringList values;
        bool isTrackColumn;
    };

    Column &columnRef(QStringView name);
    const Column &columnRef(QStringView name) const;
    void syncIds();
    void dropIndex(int column) const;

    std::vector<Column> columns_;
    // findRow's indexes by column: case-folded value -> first row.
    mutable std::vector<std::pair<int, QHash<QString, int>>> indexes_;
    int countColumn_ = -1;
    std::vector<RowId> ids_;
    RowId nextId_ = 1;
};

// Column names shared by every table.
namespace TrackColumn {
inline const QString Artist = QStringLiteral("Artist");
inline const QString Title = QStringLiteral("Title");
inline const QString Album = QStringLiteral("Album");
inline const QString Time = QStringLiteral("Time");
inline const QString Size = QStringLiteral("Size");
inline const QString FileName = QStringLiteral("FileName");
inline const QString BitRate = QStringLiteral("BitRate");
inline const QString UID = QStringLiteral("UID");
inline const QString Rating = QStringLiteral("Rating");
inline const QString PlayCounts = QStringLiteral("PlayCounts");
inline const QString Playlists = QStringLiteral("Playlists");
} // namespace TrackColumn

// Field indices of GetTrackField.
enum TrackField {
    FieldArtist = 0,
    FieldTitle = 1,
    FieldAlbum = 2,
    FieldGenre = 3,
    FieldTime = 4,
    FieldSize = 5,
    FieldFileName = 6,
    FieldBitRate = 7,
    FieldSampleRate = 8,
};

// Play time in seconds from a Time text "m:s": the integer before the first ":" and the integer
// formed by at most two characters after it. `ok` is false when either part is not a number.
int TimeToSeconds(QStringView time, bool *ok = nullptr);
