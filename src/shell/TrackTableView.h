#pragma once

#include <QListView>

// A list of the rows of one table (the media library, the deleted list): several lines
// selectable, lines dragged out onto the track list, no drops. The focused line is drawn with a
// frame even while another control has the keyboard focus, so that a line found by a search
// shows without being selected.
class TrackTableView : public QListView
{
    Q_OBJECT

public:
    explicit TrackTableView(QWidget *parent = nullptr);

    // The selected lines, ascending.
    QList<int> selectedLines() const;
    // The focused line, or -1.
    int focusedLine() const;
    // Makes `line` the focused line and scrolls it into view; the selection stays as it is.
    void showLine(int line);
    int lineCount() const;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
};
