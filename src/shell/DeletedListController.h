#pragma once

#include "shell/FeatureController.h"

#include <QString>

class DeletedListPanel;
class QMimeData;
class TrackTableModel;

// The deleted list: the "Deleted" panel with its list (DeletedList) and pop-up menu "Restore",
// "Delete", "Clear", and lines dragged from it onto the track list, which restores them. The list
// is shown again with every refresh of the views and when its panel opens. Restoring only appends
// rows and runs as an Append command; "Delete" and "Clear" change only the deleted list. The
// commands live in trackstore/DeletedTracks.
class DeletedListController : public FeatureController
{
    Q_OBJECT

public:
    explicit DeletedListController(const WindowContext &context, QObject *parent = nullptr);

    DeletedListPanel *panel() const { return panel_; }
    TrackTableModel *model() const { return model_; }

    // Rebuilds the deleted list from its table. A row that cannot be shown is reported once,
    // not again at every refresh while it stays the same.
    void DisplayDeletedList();

    // "Restore" puts the selected rows back into the tracklist; "Delete" and "Clear" take rows
    // off the deleted list only, and no file is touched.
    void restoreSelected();
    void forgetSelected();
    void clearDeletedList();

private:
    void linesDropped(const QMimeData *data);

    TrackTableModel *model_;
    DeletedListPanel *panel_;
    QString reportedFailure_;
};
