#include "shell/TrackTableView.h"

#include "shell/ListLines.h"

#include <QItemSelectionModel>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Draws the focused line with the focus frame whether or not the list has the keyboard focus.
class FocusedLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto *view = qobject_cast<const QAbstractItemView *>(parent());
        if (view && view->currentIndex() == index)
            option->state |= QStyle::State_HasFocus;
    }
};

} // namespace

TrackTableView::TrackTableView(QWidget *parent)
    : QListView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDragEnabled(true);
    setAcceptDrops(false);
    setDefaultDropAction(Qt::CopyAction);
    setUniformItemSizes(true);
    setItemDelegate(new FocusedLineDelegate(this));
}

QList<int> TrackTableView::selectedLines() const
{
    return ListLines::Selected(*this);
}

int TrackTableView::focusedLine() const
{
    return ListLines::Focused(*this);
}

void TrackTableView::showLine(int line)
{
    if (!model() || line < 0 || line >= model()->rowCount())
        return;
    const QModelIndex index = model()->index(line, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    scrollTo(index);
}

int TrackTableView::lineCount() const
{
    return model() ? model()->rowCount() : 0;
}

void TrackTableView::startDrag(Qt::DropActions supportedActions)
{
    // Lines leave the list only while it has lines, and are never moved out of it.
    if (lineCount() > 0)
        QListView::startDrag(supportedActions & Qt::CopyAction);
}
