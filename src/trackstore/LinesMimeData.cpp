/*
 * Writes the row of each index, in the given order with repeats kept, as comma-joined UTF-8; rows
 * 4 and 1 give "4,1".
 */
#include "LinesMimeData.h"

#include <QMimeData>
#include <QStringList>

QMimeData *LinesMimeData(const QModelIndexList &indexes, const QString &mimeType)
{
    QStringList lines;
    for (const QModelIndex &index : indexes)
        lines << QString::number(index.row());
    auto *mime = new QMimeData;
    mime->setData(mimeType, lines.join(u',').toUtf8());
    return mime;
}
