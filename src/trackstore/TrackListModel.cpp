/*
 * Shows the selected slot to a Qt list view, fetching each line's text on demand through RowOfLine
 * and the lineText callback, so the model holds no copy of the lines. After a store change the
 * caller must call refresh or refreshTexts.
 */
#include "TrackListModel.h"

#include "LinesMimeData.h"
#include "TrackListEditing.h"
#include "TrackStore.h"

const QString TrackListModel::kLinesMimeType = QStringLiteral("application/x-brindle-track-lines");

TrackListModel::TrackListModel(TrackStore &store, std::function<QString(int row)> lineText, QObject *parent)
    : QAbstractListModel(parent)
    , store_(store)
    , lineText_(std::move(lineText))
{
}

int TrackListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(store_.PlaylistRows(store_.SelectedPlaylist()).size());
}

QVariant TrackListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = TrackListEditing::RowOfLine(store_, index.row());
    switch (role) {
    case Qt::DisplayRole: {
        const QString text = row < 0 ? QString() : lineText_(row);
        // Numbered from 1; a line naming no row shows only its number and ". ".
        return QString::number(index.row() + 1) + QLatin1String(". ") + TrackListEditing::VisibleLineText(text);
    }
    case FullTextRole:
        return row < 0 ? QString() : lineText_(row);
    case RowRole:
        return row;
    default:
        return {};
    }
}

Qt::ItemFlags TrackListModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags base = QAbstractListModel::flags(index);
    // Only the invalid root index, the list's empty space, accepts drops, so a drop never lands on
    // an item.
    return index.isValid() ? base | Qt::ItemIsDragEnabled : base | Qt::ItemIsDropEnabled;
}

Qt::DropActions TrackListModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

QStringList TrackListModel::mimeTypes() const
{
    return {kLinesMimeType};
}

QMimeData *TrackListModel::mimeData(const QModelIndexList &indexes) const
{
    return LinesMimeData(indexes, kLinesMimeType);
}

void TrackListModel::refresh()
{
    // Empty because the store has already changed; the reset makes views reread every line.
    beginResetModel();
    endResetModel();
}

void TrackListModel::refreshTexts()
{
    const int rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0), index(rows - 1), {Qt::DisplayRole, FullTextRole});
}
