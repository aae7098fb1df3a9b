/*
 * Stores a table as named columns of strings. Track columns share one row count, taken from the
 * FileName column or else the first track column, and the row operations change them together;
 * list columns hold free-standing lists that rows never touch. Each row carries a RowId in ids_,
 * which syncIds brings in step with the row count lazily, so columns replaced whole still get
 * identities. findRow answers case-folded lookups from per-column hash indexes that are built on
 * first use, extended on append and dropped by any change that moves rows or alters the column. An
 * undeclared column name throws.
 */
#include "TrackTable.h"

#include <type_traits>

#include <QtGlobal>

#include <algorithm>
#include <stdexcept>

namespace {

[[noreturn]] void UndeclaredColumn(QStringView name)
{
    // Q_ASSERT_X stops debug builds here; release builds, where it does nothing, still throw, so
    // the function never returns.
    const QByteArray text = "TrackTable: undeclared column " + name.toUtf8();
    Q_ASSERT_X(false, "TrackTable", text.constData());
    throw std::logic_error(text.toStdString());
}

} // namespace

TrackTable::TrackTable(const QStringList &trackColumns, const QStringList &listColumns)
{
    // Track columns come first and list columns after, each marked so the row operations skip list
    // columns.
    for (const QString &name : trackColumns)
        columns_.push_back({name, {}, true});
    for (const QString &name : listColumns)
        columns_.push_back({name, {}, false});
    // With no track column and no column named FileName, countColumn_ stays -1 and rowCount gives
    // 0.
    countColumn_ = indexOf(TrackColumn::FileName);
    if (countColumn_ < 0 && !trackColumns.isEmpty())
        countColumn_ = 0;
}

QStringList TrackTable::columnNames() const
{
    QStringList names;
    for (const Column &c : columns_)
        names << c.name;
    return names;
}

int TrackTable::indexOf(QStringView name) const
{
    // Callers nearly always pass the declared spelling: an exact comparison first is much
    // cheaper than folding both names on every access.
    for (size_t i = 0; i < columns_.size(); ++i) {
        // An exact spelling wins over an earlier column that differs only in case; otherwise the
        // first case-insensitive match is taken.
        if (name == columns_[i].name)
            return int(i);
    }
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (name.compare(columns_[i].name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

bool TrackTable::hasColumn(QStringView name) const
{
    return indexOf(name) >= 0;
}

TrackTable::Column &TrackTable::columnRef(QStringView name)
{
    const int i = indexOf(name);
    if (i < 0)
        UndeclaredColumn(name);
    return columns_[size_t(i)];
}

const TrackTable::Column &TrackTable::columnRef(QStringView name) const
{
    const int i = indexOf(name);
    if (i < 0)
        UndeclaredColumn(name);
    return columns_[size_t(i)];
}

const QStringList &TrackTable::column(QStringView name) const
{
    return columnRef(name).values;
}

int TrackTable::rowCount() const
{
    return countColumn_ < 0 ? 0 : int(columns_[size_t(countColumn_)].values.size());
}

QString TrackTable::value(QStringView name, int row) const
{
    return columnRef(name).values.at(row);
}

void TrackTable::setValue(QStringView name, int row, const QString &value)
{
    // Only this column's index is dropped: the others still map the same values to the same rows.
    columnRef(name).values[row] = value;
    dropIndex(indexOf(name));
}

TrackTable::RowId TrackTable::appendRow(const QStringList &values)
{
    // Values fill the track columns in declaration order; missing ones become empty and extra ones
    // are ignored, so three values for nine track columns leave six empty.
    return appendWith(values.size(), [&values](qsizetype i) { return values.at(i); });
}

TrackTable::RowId TrackTable::appendRow(QStringList &&values)
{
    // The strings are moved out of the list's storage instead of copied.
    QString *taken = values.data();
    return appendWith(values.size(), [taken](qsizetype i) { return std::move(taken[i]); });
}

template <typename ValueAt> TrackTable::RowId TrackTable::appendWith(qsizetype count, ValueAt valueAt)
{
    // Ids are brought in step before the new id is pushed, so the new row's id lands at its own
    // position even after columns were replaced.
    syncIds();
    qsizetype next = 0;
    for (Column &c : columns_) {
        if (!c.isTrackColumn)
            continue;
        c.values.append(next < count ? valueAt(next) : QString());
        ++next;
    }
    // An existing index gets the new value only when its folded key is absent, so it keeps
    // pointing at the first row with that key, as a rebuilt index would.
    for (auto &[column, index] : indexes_) {
        if (!columns_[size_t(column)].isTrackColumn)
            continue;
        const QStringList &columnValues = columns_[size_t(column)].values;
        const QString key = columnValues.last().toCaseFolded();
        if (!index.contains(key))
            index.insert(key, int(columnValues.size() - 1));
    }
    const RowId id = nextId_++;
    ids_.push_back(id);
    return id;
}

void TrackTable::reserveRows(qsizetype rows)
{
    for (Column &c : columns_) {
        if (c.isTrackColumn)
            c.values.reserve(rows);
    }
    ids_.reserve(size_t(rows));
}

TrackTable::RowId TrackTable::appendRow(const std::vector<std::pair<QString, QString>> &namedValues)
{
    QStringList values;
    for (const Column &c : columns_) {
        if (c.isTrackColumn)
            values << QString();
    }
    for (const auto &[name, value] : namedValues) {
        const int i = indexOf(name);
        if (i < 0 || !columns_[size_t(i)].isTrackColumn)
            UndeclaredColumn(name);
        // The position counts only the track columns before this one; a name given twice keeps its
        // last value, and a list column or unknown name throws.
        int trackIndex = 0;
        for (int k = 0; k < i; ++k)
            trackIndex += columns_[size_t(k)].isTrackColumn ? 1 : 0;
        values[trackIndex] = value;
    }
    return appendRow(values);
}

void TrackTable::removeRow(int row)
{
    syncIds();
    for (Column &c : columns_) {
        if (c.isTrackColumn && row < c.values.size())
            c.values.removeAt(row);
    }
    ids_.erase(ids_.begin() + row);
    // All indexes go, since every later row number has shifted.
    indexes_.clear();
}

void TrackTable::removeRows(const std::vector<int> &rows)
{
    // rows must be ascending without repeats, as the walk below matches them in step with the
    // positions; numbers past the end are ignored.
    if (rows.empty())
        return;
    syncIds();
    // One pass per column. A column of its own is compacted in place: each kept value moves
    // down over the removed ones, which end up past the kept ones and go with the tail. A column
    // shared with another table (a read's values taken over whole) gets a new list of the kept
    // values, rather than a copy of all of them first.
    auto compact = [&rows](auto &list) {
        const qsizetype size = qsizetype(list.size());
        // A list sharing its data is not detached, and writing through data() would first copy it
        // whole.
        if constexpr (std::is_same_v<std::remove_reference_t<decltype(list)>, QStringList>) {
            if (!list.isDetached()) {
                QStringList kept;
                kept.reserve(std::max<qsizetype>(0, size - qsizetype(rows.size())));
                size_t next = 0;
                for (qsizetype i = 0; i < size; ++i) {
                    if (next < rows.size() && rows[next] == i)
                        ++next;
                    else
                        kept.append(list.at(i));
                }
                list = std::move(kept);
                return;
            }
        }
        auto *values = list.data();
        // Values before the first removed row stay put, so the walk starts there: with 5 values
        // and rows {1, 3}, value 2 moves to 1, value 4 moves to 2, and resize(3) leaves values 0,
        // 2 and 4.
        qsizetype kept = std::min<qsizetype>(rows.front(), size);
        size_t next = 0;
        for (qsizetype i = kept; i < size; ++i) {
            if (next < rows.size() && rows[next] == i) {
                ++next;
                continue;
            }
            std::swap(values[kept++], values[i]);
        }
        list.resize(kept);
    };
    for (Column &c : columns_) {
        if (c.isTrackColumn)
            compact(c.values);
    }
    // ids_ is compacted by the same rule, so each remaining row keeps its id.
    compact(ids_);
    indexes_.clear();
}

void TrackTable::moveRow(int from, int to)
{
    syncIds();
    if (from == to)
        return;
    for (Column &c : columns_) {
        if (c.isTrackColumn)
            c.values.move(from, to);
    }
    // The ids follow the same move as the values.
    const RowId id = ids_[size_t(from)];
    ids_.erase(ids_.begin() + from);
    ids_.insert(ids_.begin() + to, id);
    indexes_.clear();
}

void TrackTable::reorderRows(const std::vector<int> &order)
{
    syncIds();
    // order[k] is the old position of new row k and must list each row once.
    Q_ASSERT(order.size() == ids_.size());
    for (Column &c : columns_) {
        if (!c.isTrackColumn)
            continue;
        QStringList values;
        values.reserve(c.values.size());
        for (int from : order)
            values.append(from < c.values.size() ? std::move(c.values[from]) : QString());
        c.values = std::move(values);
    }
    std::vector<RowId> ids;
    ids.reserve(ids_.size());
    for (int from : order)
        ids.push_back(ids_[size_t(from)]);
    ids_ = std::move(ids);
    indexes_.clear();
}

void TrackTable::clearRows()
{
    for (Column &c : columns_) {
        if (c.isTrackColumn)
            c.values.clear();
    }
    ids_.clear();
    indexes_.clear();
}

TrackTable::RowId TrackTable::rowId(int row) const
{
    // Even a const read fills in identities for rows that a column replacement added, hence the
    // const_cast.
    const_cast<TrackTable *>(this)->syncIds();
    return ids_.at(size_t(row));
}

int TrackTable::rowOfId(RowId id) const
{
    const_cast<TrackTable *>(this)->syncIds();
    // A linear search; -1 once the id's row is gone.
    const auto it = std::find(ids_.begin(), ids_.end(), id);
    return it == ids_.end() ? -1 : int(it - ids_.begin());
}

void TrackTable::setColumn(QStringView name, const QStringList &values)
{
    columnRef(name).values = values;
    dropIndex(indexOf(name));
}

void TrackTable::appendToColumn(QStringView name, const QString &value)
{
    columnRef(name).values.append(value);
    dropIndex(indexOf(name));
}

void TrackTable::clearColumn(QStringView name)
{
    columnRef(name).values.clear();
    dropIndex(indexOf(name));
}

int TrackTable::findRow(QStringView name, const QString &value) const
{
    const int column = indexOf(name);
    if (column < 0)
        UndeclaredColumn(name);
    // An empty column answers -1 without building an index.
    if (columns_[size_t(column)].values.isEmpty())
        return -1;
    auto it =
        std::find_if(indexes_.begin(), indexes_.end(), [column](const auto &entry) { return entry.first == column; });
    // The index maps each folded value to its first row and stays until a change to the column
    // drops it.
    if (it == indexes_.end()) {
        QHash<QString, int> index;
        const QStringList &values = columns_[size_t(column)].values;
        index.reserve(values.size());
        for (qsizetype row = 0; row < values.size(); ++row) {
            const QString key = values.at(row).toCaseFolded();
            if (!index.contains(key))
                index.insert(key, int(row));
        }
        indexes_.emplace_back(column, std::move(index));
        it = indexes_.end() - 1;
    }
    // The searched text is folded too, so "ABBA" finds a row holding "abba".
    return it->second.value(value.toCaseFolded(), -1);
}

void TrackTable::dropIndex(int column) const
{
    std::erase_if(indexes_, [column](const auto &entry) { return entry.first == column; });
}

QString TrackTable::columnText(QStringView name) const
{
    const QStringList &values = column(name);
    QString text;
    for (const QString &v : values) {
        text += v;
        // Every value, the last one too, ends with CR LF, and an empty column gives empty text;
        // setColumnText reads this back unless a value holds CR or LF.
        text += QLatin1String("\r\n");
    }
    return text;
}

void TrackTable::setColumnText(QStringView name, const QString &text)
{
    // A line ends at CR, LF or CR LF; a final line break adds no empty row.
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // "a\r\nb\r\n" gives "a" and "b", "a\n\nb" gives "a", "" and "b", and an empty text empties
    // the column.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (ch == u'\r' || ch == u'\n') {
            lines << text.mid(start, i - start);
            if (ch == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines << text.mid(start);
    setColumn(name, lines);
}

QString TrackTable::field(int row, int field) const
{
    switch (field) {
    case FieldArtist:
        return value(TrackColumn::Artist, row);
    case FieldTitle:
        return value(TrackColumn::Title, row);
    case FieldAlbum:
        return value(TrackColumn::Album, row);
    // Genre and sample rate are not stored; these two fields always give fixed texts.
    case FieldGenre:
        return QStringLiteral("Other");
    case FieldTime:
        return value(TrackColumn::Time, row);
    case FieldSize:
        return value(TrackColumn::Size, row);
    case FieldFileName:
        return value(TrackColumn::FileName, row);
    case FieldBitRate:
        return value(TrackColumn::BitRate, row);
    case FieldSampleRate:
        return QStringLiteral("44100");
    default:
        Q_ASSERT_X(false, "TrackTable::field", "unknown field index");
        throw std::logic_error("TrackTable::field: unknown field index");
    }
}

void TrackTable::syncIds()
{
    // Columns replaced whole (a media library load) may change the row count; rows without an
    // identity get new ones, identities of rows that are gone are dropped.
    const size_t rows = size_t(rowCount());
    // Ids already held keep their rows; only the tail is extended or cut.
    while (ids_.size() < rows)
        ids_.push_back(nextId_++);
    if (ids_.size() > rows)
        ids_.resize(rows);
}

int TimeToSeconds(QStringView time, bool *ok)
{
    const qsizetype colon = time.indexOf(u':');
    bool minutesOk = false;
    bool secondsOk = false;
    int minutes = 0;
    int seconds = 0;
    if (colon >= 0) {
        minutes = time.left(colon).toInt(&minutesOk);
        // Only the two characters after the first colon are read: "3:05" gives 185, "12:345" gives
        // 754, and text without a colon gives 0 with *ok false.
        seconds = time.mid(colon + 1, 2).toInt(&secondsOk);
    }
    if (ok)
        *ok = minutesOk && secondsOk;
    return minutesOk && secondsOk ? minutes * 60 + seconds : 0;
}
