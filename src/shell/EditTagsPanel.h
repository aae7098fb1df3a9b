#pragma once

#include "trackstore/TrackTable.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class TrackStore;

// The "Edit tags" panel: the tags of one track, the shown track, kept by its row identity so
// that it follows the track when rows are renumbered and empties when the track is gone.
// Typing into Artist, Title, Album or Time reports the edit; filling the boxes reports nothing.
class EditTagsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit EditTagsPanel(TrackStore &store, QWidget *parent = nullptr);

    // How the Time box shows a stored time (the track text templates' FormatPlayTime).
    void setTimeFormatter(std::function<QString(const QString &)> formatter);

    // ShowTrackTags: fills the boxes from a tracklist row and makes it the shown track.
    void showTrack(int row);
    // Shows the shown track again (after a refresh), or empties the boxes when it is gone.
    void reshow();
    void clear();
    TrackTable::RowId shownTrack() const { return shown_; }

    QLineEdit *box(const QString &column) const;

signals:
    // The user typed into a tag box; `column` is Artist, Title, Album or Time.
    void tagTyped(const QString &column, const QString &text);

private:
    QLineEdit *addBox(const char *objectName, const QString &label, const QString &column, bool editable);

    TrackStore &store_;
    std::function<QString(const QString &)> formatTime_;
    TrackTable::RowId shown_ = 0;
    QList<QPair<QString, QLineEdit *>> boxes_;
    class QFormLayout *form_;
};
