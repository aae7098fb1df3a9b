/*
 * A QListView that turns keys, mouse actions and drag-and-drop into signals for the controller,
 * and never edits its model. Delete and Ctrl+Up/Down become remove and move requests. Other keys
 * go to QListView, and a change of the focused line is reported as a click. A drop from the list
 * itself reports a drag of the focused line; a drop from elsewhere reports either local files or
 * the raw mime data. Pointer enter, move and leave events are passed on for the info hint.
 */
#include "shell/TrackListView.h"

#include "shell/ListLines.h"

#include <QDragEnterEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

// Mouse tracking lets mouseMoveEvent see moves without a button held, which the info hint needs.
TrackListView::TrackListView(QWidget *parent)
    : QListView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDefaultDropAction(Qt::MoveAction);
    setUniformItemSizes(true);
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Tracklist"));
}

QList<int> TrackListView::selectedLines() const
{
    return ListLines::Selected(*this);
}

int TrackListView::focusedLine() const
{
    return ListLines::Focused(*this);
}

void TrackListView::focusLine(int line)
{
    // A line out of range, -1 included, and a list without a model are ignored; ClearAndSelect
    // leaves the line as the only selection.
    if (!model() || line < 0 || line >= model()->rowCount())
        return;
    const QModelIndex index = model()->index(line, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void TrackListView::invertSelection()
{
    if (!model() || model()->rowCount() == 0)
        return;
    // Toggle flips each row: with rows 0 to 3 and only row 1 selected, rows 0, 2 and 3 end up
    // selected.
    const QItemSelection all(model()->index(0, 0), model()->index(model()->rowCount() - 1, 0));
    selectionModel()->select(all, QItemSelectionModel::Toggle);
}

int TrackListView::lineAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

void TrackListView::keyPressEvent(QKeyEvent *event)
{
    // Delete counts only without modifiers; Shift+Delete and the like go on to QListView.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        emit removeRequested();
        return;
    }
    // Ctrl+Up and Ctrl+Down move the focused line only when Ctrl is the only modifier held.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_Up) {
        emit moveUpRequested();
        return;
    }
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_Down) {
        emit moveDownRequested();
        return;
    }
    // Comparing the focused line before and after means arrows, Home or Page Down report a click
    // only when they moved the focus.
    const int before = focusedLine();
    QListView::keyPressEvent(event);
    // Moving through the list with the keyboard shows the focused track as a click does.
    if (focusedLine() != before)
        emit lineClicked();
}

void TrackListView::dragEnterEvent(QDragEnterEvent *event)
{
    // The list takes lines from any control: its own, the media library, the deleted list.
    event->setDropAction(event->source() == this ? Qt::MoveAction : Qt::CopyAction);
    // Every drag is accepted here; what it carries is sorted out on the drop.
    event->accept();
}

void TrackListView::dragMoveEvent(QDragMoveEvent *event)
{
    // The base handler runs first for the drop indicator, then the action and the acceptance are
    // set again over whatever it decided.
    QListView::dragMoveEvent(event);
    event->setDropAction(event->source() == this ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void TrackListView::dropEvent(QDropEvent *event)
{
    // The window changes the slot; the view never moves items itself.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // With CopyAction reported, QAbstractItemView does not delete the dragged rows as it would
    // after a move.
    if (event->source() == this) {
        // Dropped below the last line, lineAt gives -1.
        emit lineDragged(focusedLine(), lineAt(event->position().toPoint()));
        return;
    }
    // Local files come first; a drop with only non-local URLs, or none, goes out as linesDropped.
    const QStringList files = DroppedFiles(event->mimeData());
    if (!files.isEmpty())
        emit filesDropped(files);
    else
        emit linesDropped(event->mimeData());
}

QStringList TrackListView::DroppedFiles(const QMimeData *data)
{
    QStringList paths;
    // Null data gives an empty list; URLs that are not local files are skipped.
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

void TrackListView::mouseMoveEvent(QMouseEvent *event)
{
    // The base handler runs first, so selection and dragging work as usual before the hint hears
    // of the move.
    QListView::mouseMoveEvent(event);
    emit pointerMoved(event->position().toPoint());
}

void TrackListView::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    // Only the left button counts as a click; a right-button release leaves the pop-up to
    // customContextMenuRequested.
    if (event->button() == Qt::LeftButton)
        emit lineClicked();
}

void TrackListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListView::mouseDoubleClickEvent(event);
    emit lineDoubleClicked();
}

void TrackListView::enterEvent(QEnterEvent *event)
{
    QListView::enterEvent(event);
    emit pointerEntered();
}

void TrackListView::leaveEvent(QEvent *event)
{
    QListView::leaveEvent(event);
    emit pointerLeft();
}
