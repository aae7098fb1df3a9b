/*
 * Shows one shared description as a flat list, one row per line. Text is decoded only when a row
 * is asked for. Selected rows are copied out as plain text.
 */
#include "DatabaseDescriptionModel.h"

#include <QMimeData>

#include <algorithm>
#include <limits>

void DatabaseDescriptionModel::setDescription(std::shared_ptr<const iTunesDB::DatabaseDescription> description)
{
    beginResetModel();
    description_ = std::move(description);
    endResetModel();
}

void DatabaseDescriptionModel::setLineSize(QSize size)
{
    if (size == lineSize_)
        return;
    lineSize_ = size;
    // On an empty model index(-1) would be invalid, so nothing is announced; otherwise only the
    // size hint of every row changes.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::SizeHintRole});
}

int DatabaseDescriptionModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !description_)
        return 0;
    // Qt rows are int, so lines past int's maximum are never shown.
    return int(std::min<qsizetype>(description_->lineCount(), std::numeric_limits<int>::max()));
}

QVariant DatabaseDescriptionModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return description_->line(index.row());
    case Qt::SizeHintRole:
        // An empty QVariant leaves the view to choose its own size.
        return lineSize_.isValid() ? QVariant(lineSize_) : QVariant();
    default:
        return {};
    }
}

QStringList DatabaseDescriptionModel::mimeTypes() const
{
    return {QStringLiteral("text/plain")};
}

QMimeData *DatabaseDescriptionModel::mimeData(const QModelIndexList &indexes) const
{
    std::vector<int> rows;
    rows.reserve(size_t(indexes.size()));
    for (const QModelIndex &index : indexes) {
        if (index.isValid() && index.row() < rowCount())
            rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QByteArray text;
    for (const int row : rows) {
        text += description_->lineUtf8(row);
        text += '\n';
    }
    // Qt gives ownership of the returned object to the caller.
    auto *data = new QMimeData;
    data->setText(QString::fromUtf8(text));
    return data;
}
