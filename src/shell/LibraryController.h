#pragma once

#include "shell/FeatureController.h"
#include "trackstore/Sorting.h"

#include <QList>

class FileIntake;
class MediaLibraryPanel;
class QMenu;
class QMimeData;
class TrackTableModel;

// The media library: the "Media DB" panel with its list (MediaDBList), the search box and the
// list's pop-up menu; the "Media Database" menu's commands (adding files, "Delete all dead
// links", "Clear", sorting); and "Copy to tracklist", also by dragging library lines onto the
// track list. The library's own commands change only the library, so they need no turn at the
// run gate; copying into the tracklist only appends rows and runs as an Append command. The
// commands live in trackstore/MediaLibrary, trackstore/Sorting and intake/FileIntake.
class LibraryController : public FeatureController
{
    Q_OBJECT

public:
    explicit LibraryController(const WindowContext &context, QObject *parent = nullptr);

    MediaLibraryPanel *panel() const { return panel_; }
    TrackTableModel *model() const { return model_; }
    // The entries of the "Media Database" menu before its "Sort" submenu, and the submenu's.
    QList<QAction *> menuActions() const;
    QList<QAction *> sortActions() const;

    // Rebuilds the library list from the library; a row that cannot be shown is reported.
    void DisplayMediaLibrary();

    // Command handlers.
    void Addfiles1Click();
    void Adddirectory1Click();
    void Deletealldeadlinks1Click();
    void Clear1Click();
    void SortbyArtist3Click();
    void SortbyTitle2Click();
    void SortbyAlbum2Click();
    void SortbyBitrate2Click();
    void SortbySize2Click();
    void SortbyLength2Click();
    void Copytotracklist1Click();
    void btnSearchClick();

private:
    void sort(SortOrder order);
    void linesDropped(const QMimeData *data);
    // A file intake for a run over many files, letting the window repaint between files.
    FileIntake intake() const;

    TrackTableModel *model_;
    MediaLibraryPanel *panel_;
    QMenu *popup_;
};
