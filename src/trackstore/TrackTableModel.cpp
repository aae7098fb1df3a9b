/*
 * Shows every row of one TrackTable as a list line, formatted by the TrackLineFormatter that
 * display() builds. display() checks each row once and keeps only lower-cased copies, which
 * findLine searches and whose count is the line count. data() formats a row again on each request,
 * reading the table's current values.
 */
#include "TrackTableModel.h"

#include "FastLower.h"
#include "LinesMimeData.h"
#include "TrackListEditing.h"
#include "TrackTable.h"
#include "i18n/MessageTexts.h"

namespace {

// The text lower-cased, as the search compares it.
QString LowerCased(const QString &text)
{
    // The callback lower-cases with QString::toLower, the same call findLine uses on the search
    // text.
    return FastLower(text, [](const QString &unicode) { return unicode.toLower(); });
}

} // namespace

TrackTableModel::TrackTableModel(const TrackTable &table, QString mimeType, QObject *parent)
    : QAbstractListModel(parent)
    , table_(table)
    , mimeType_(std::move(mimeType))
{
}

TrackTableModel::~TrackTableModel() = default;

std::optional<int> TrackTableModel::display(const TrackTexts &texts)
{
    // The lines are emptied inside the reset, so a display that stops at a bad row leaves views
    // with no lines at all.
    beginResetModel();
    lowerLines_.clear();
    formatter_ = std::make_unique<TrackLineFormatter>(table_, TrackLineKind::Library, texts);
    const int rows = table_.rowCount();
    QStringList lines;
    lines.reserve(rows);
    std::optional<int> failedRow;
    // The loop stops at the first bad row, so later rows are not checked: a bad Time at row 4
    // gives 4 and an empty list.
    for (int row = 0; row < rows; ++row) {
        bool ok = true;
        const QString text = formatter_->line(row, &ok);
        if (!ok) {
            failedRow = row;
            break;
        }
        lines << LowerCased(text);
    }
    // The lines are stored only when every row was made.
    if (!failedRow)
        lowerLines_ = std::move(lines);
    endResetModel();
    return failedRow;
}

QString TrackTableModel::displayFailure(int row) const
{
    // Rows are numbered from 1 for the user; a row the table no longer has gives an empty Time in
    // the message.
    const QString time = row >= 0 && row < table_.rowCount() ? table_.value(TrackColumn::Time, row) : QString();
    return MsgWith(u"list_bad_time", {QString::number(row + 1), time});
}

int TrackTableModel::findLine(const QString &text, int start) const
{
    if (text.isEmpty())
        return -1;
    const QString needle = text.toLower();
    // A negative start counts as 0, and a start past the last line gives -1; "BC" from 0 over "a
    // b" and "xabc" gives 1.
    for (qsizetype line = std::max(start, 0); line < lowerLines_.size(); ++line) {
        if (lowerLines_.at(line).contains(needle))
            return int(line);
    }
    return -1;
}

int TrackTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(lowerLines_.size());
}

QVariant TrackTableModel::data(const QModelIndex &index, int role) const
{
    // The table may have lost rows since the last display; such lines show nothing.
    if (!index.isValid() || index.row() >= rowCount() || index.row() >= table_.rowCount())
        return {};
    // rowCount() is 0 until a display succeeds, so formatter_ is set whenever a valid row gets
    // here.
    switch (role) {
    case Qt::DisplayRole:
        // The ok flag is not asked for: a row whose Time went bad since the display shows that
        // Time text unchanged.
        return QString::number(index.row() + 1) + QLatin1String(". ") +
               TrackListEditing::VisibleLineText(formatter_->line(index.row()));
    case FullTextRole:
        return formatter_->line(index.row());
    default:
        return {};
    }
}

Qt::ItemFlags TrackTableModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags base = QAbstractListModel::flags(index);
    return index.isValid() ? base | Qt::ItemIsDragEnabled : base;
}

Qt::DropActions TrackTableModel::supportedDragActions() const
{
    // Copy only, so a drag never takes lines out of this list.
    return Qt::CopyAction;
}

QStringList TrackTableModel::mimeTypes() const
{
    return {mimeType_};
}

QMimeData *TrackTableModel::mimeData(const QModelIndexList &indexes) const
{
    // The lines only name the list: the command reads the list's selection when it runs.
    return LinesMimeData(indexes, mimeType_);
}
