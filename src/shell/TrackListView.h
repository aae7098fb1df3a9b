#pragma once

#include <QListView>

class QMimeData;

// The track list (JvPlaylist): several lines selectable, lines dragged to a new place, drops
// from the other lists and of files, the keys of the track list, and the pointer moves that drive the info
// hint. It only reports; the main window runs the commands.
class TrackListView : public QListView
{
    Q_OBJECT

public:
    explicit TrackListView(QWidget *parent = nullptr);

    // The selected lines, ascending.
    QList<int> selectedLines() const;
    // The focused line, or -1.
    int focusedLine() const;
    // Makes `line` the focused and only selected line.
    void focusLine(int line);
    void invertSelection();

    // The line under a point in the list's coordinates, or -1.
    int lineAt(const QPoint &point) const;

    // The local files a drop carries (from a file manager, say), in its order; empty when it
    // carries none.
    static QStringList DroppedFiles(const QMimeData *data);

signals:
    void removeRequested();
    void moveUpRequested();
    void moveDownRequested();
    // The focused line was dropped at line `to` (-1: below the last line).
    void lineDragged(int from, int to);
    // Lines were dropped here from another control (the media library, the deleted list); the
    // data's format names the list they came from. `data` lives only during the call.
    void linesDropped(const QMimeData *data);
    // Files were dropped here from outside the program: they are added as a drop on the window is.
    void filesDropped(const QStringList &paths);
    void lineClicked();
    void lineDoubleClicked();
    void pointerEntered();
    void pointerMoved(const QPoint &point);
    void pointerLeft();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
