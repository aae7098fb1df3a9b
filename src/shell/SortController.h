#pragma once

#include "shell/FeatureController.h"
#include "shell/SortItems.h"

#include <QList>

// Sorting the tracklist's playlists: the six sort items and "Sort all playlists" of the
// Tracklist menu's "Sort" submenu, and the same six items for the track list's pop-up menu.
// A sort reorders the selected playlist, or every playlist while "Sort all playlists" is
// checked (off at start, not saved); the sort itself is trackstore/Sorting. The media library's
// sort items belong to LibraryController.
class SortController : public FeatureController
{
    Q_OBJECT

public:
    explicit SortController(const WindowContext &context, QObject *parent = nullptr);

    // The entries of the Tracklist menu's "Sort" submenu, in menu order.
    QList<QAction *> menuActions() const;
    // The entries of the track list pop-up's "Sort" submenu.
    QList<QAction *> popupActions() const;
    bool sortAllPlaylists() const;

    // Sorts the selected playlist, or every playlist while "Sort all playlists" is checked.
    void sort(SortOrder order);
    // Flips "Sort all playlists".
    void toggleSortAllPlaylists();

private:
    QAction *addSortAction(const char *objectName, const SortItem &item);

    QAction *sortAll_;
};
