#pragma once

#include "shell/FeatureController.h"

class PlaylistListWidget;
class QMenu;

// The playlists: the playlist list (ListBoxPlayLists) with its pop-up menu, the Playlist submenu's
// commands, "Copy to playlist", drops onto a playlist, and "Check for dead files".
class PlaylistController : public FeatureController
{
    Q_OBJECT

public:
    explicit PlaylistController(const WindowContext &context, QObject *parent = nullptr);

    PlaylistListWidget *playlistList() const { return playlistList_; }
    // The "Copy to playlist" submenu, rebuilt from the playlists each time it is about to show.
    QMenu *copyToPlaylistMenu() const { return copyTo_; }

    // Command handlers.
    void mbNewPlstClick();
    void Renameplaylist1Click();
    void Deleteplaylist1Click();
    void Clearplaylists2Click();
    void Checkforbadfiles1Click();
    // Copies the selected lines of the track list into playlist entry `entry`.
    void CopyToPlayListPopup1Click(int entry);
    void ListBoxPlayListsClick();
    void ListBoxPlayListsDragDrop(int entry);

private:
    void showPlaylistNames();
    void fillCopyToPlaylistMenu();

    PlaylistListWidget *playlistList_;
    QMenu *copyTo_;
};
