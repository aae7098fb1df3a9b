#pragma once

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QList>

#include <algorithm>

// The lines of a one-column list view as the program's commands address them.
namespace ListLines {

// The selected lines, ascending.
inline QList<int> Selected(const QAbstractItemView &view)
{
    QList<int> lines;
    if (!view.selectionModel())
        return lines;
    for (const QModelIndex &index : view.selectionModel()->selectedRows())
        lines << index.row();
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The focused line, or -1.
inline int Focused(const QAbstractItemView &view)
{
    const QModelIndex current = view.currentIndex();
    return current.isValid() ? current.row() : -1;
}

} // namespace ListLines
