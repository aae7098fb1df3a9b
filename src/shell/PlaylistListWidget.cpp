/*
 * Takes drops onto a playlist entry and reports the entry's row through droppedOnEntry. Drags are
 * always let in, and each move over the list is checked with CanDropOnPlaylist for the row under
 * the pointer. The drop itself refuses empty space and drags that come from this list.
 */
#include "shell/PlaylistListWidget.h"

#include "trackstore/Playlists.h"

#include <QDragMoveEvent>
#include <QDropEvent>

PlaylistListWidget::PlaylistListWidget(QWidget *parent)
    : QListWidget(parent)
{
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setAccessibleName(QStringLiteral("Playlists"));
}

void PlaylistListWidget::dragEnterEvent(QDragEnterEvent *event)
{
    // Whether to drop is decided entry by entry as the pointer moves.
    event->accept();
}

void PlaylistListWidget::dragMoveEvent(QDragMoveEvent *event)
{
    // Over empty space the row passed is -1; a drag whose source is this list is flagged so
    // CanDropOnPlaylist can weigh it.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (CanDropOnPlaylist(index.isValid() ? index.row() : -1, event->source() == this)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PlaylistListWidget::dropEvent(QDropEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || event->source() == this) {
        event->ignore();
        return;
    }
    // Forcing CopyAction keeps the dragged lines in the source.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit droppedOnEntry(index.row());
}
