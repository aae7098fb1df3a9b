#pragma once

#include <QWidget>

class TrackTableModel;
class TrackTableView;

// The contents of the "Deleted" panel: the deleted list (DeletedList), tracks that left the
// tracklist while their files stayed. Its commands belong to its controller.
class DeletedListPanel : public QWidget
{
    Q_OBJECT

public:
    DeletedListPanel(TrackTableModel *model, QWidget *parent = nullptr);

    TrackTableView *list() const { return list_; }

private:
    TrackTableView *list_;
};
