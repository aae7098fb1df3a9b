#pragma once

#include "shell/FeatureController.h"
#include "trackstore/TrackTemplates.h"

class EditTagsPanel;
class InfoHintPanel;
class QAction;
class QMenu;
class TrackListModel;

// The track list's own commands: removing and moving tracks, the selection, tag edits, clicks and
// double clicks, the info hint and the preview of the clicked track. It owns the track list's model,
// its pop-up menu (other features add their entries to it) and the actions of these commands.
class TrackListController : public FeatureController
{
    Q_OBJECT

public:
    TrackListController(const WindowContext &context, EditTagsPanel *editTags, QObject *parent = nullptr);

    // The track list's pop-up menu.
    QMenu *popupMenu() const { return popup_; }
    InfoHintPanel *infoHint() const { return hint_; }
    TrackListModel *model() const { return model_; }

    // What the settings change.
    void setWordWrap(bool wrap);
    void setInfoHints(bool on, int showAfterMs, int hideAfterMs);

    // The tracklist's commands.
    void removeSelectedRows();
    void moveSelectionUp();
    void moveSelectionDown();
    // Showing the tracklist afresh drops the selection.
    void selectNone();
    // Clicks, drags and tag edits of the track list.
    // A click shows the focused track in "Edit tags" and, while it is open, the player.
    void showFocusedTrack();
    // A double click opens "Edit tags", or plays the track while the player is open.
    void openFocusedTrack();
    // Moves the line dragged from `from` to `to`.
    void moveDraggedRow(int from, int to);
    void TagTyped(const QString &column, const QString &text);

private:
    QString lineText(int row) const;
    QString hintText(int row) const;
    void refresh();

    EditTagsPanel *editTags_;
    TrackListModel *model_;
    InfoHintPanel *hint_;
    QMenu *popup_;
    TrackTexts texts_;
};
