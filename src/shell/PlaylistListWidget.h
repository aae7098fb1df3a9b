#pragma once

#include <QListWidget>

// The playlist list (ListBoxPlayLists): one entry per playlist, All Music first. It takes drops
// over an entry (not over empty space, and not of its own entries) and reports them; the window
// copies the track list's selected lines into that playlist.
class PlaylistListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit PlaylistListWidget(QWidget *parent = nullptr);

signals:
    void droppedOnEntry(int entry);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
