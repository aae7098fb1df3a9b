#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class TrackTableModel;
class TrackTableView;

// The contents of the "Media DB" panel: the media library list (MediaDBList) with the search
// box "Search:" and its "Next" button under it. A search makes the first matching line the
// focused line and scrolls to it without touching the selection. Typed characters, Enter,
// Backspace, Esc, Up, Down, Home and End in the list work the search box. The commands on the
// library belong to its controller; this panel only shows and searches.
class MediaLibraryPanel : public QWidget
{
    Q_OBJECT

public:
    MediaLibraryPanel(TrackTableModel *model, QWidget *parent = nullptr);

    TrackTableView *list() const { return list_; }
    QLineEdit *searchBox() const { return searchBox_; }

    // "Next": from the line after the focused one (line 0 when none is focused or the last one
    // is) down to the last line; the search does not wrap.
    void findNext();
    // The first matching line from line 0 down; run whenever the search text changes.
    void searchFromTop();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool searchKey(QKeyEvent *event);
    void focusFound(int line);

    TrackTableModel *model_;
    TrackTableView *list_;
    QLineEdit *searchBox_;
    QPushButton *searchButton_;
};
