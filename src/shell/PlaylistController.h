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

    // The playlists' commands.
    void newPlaylist();
    void renamePlaylist();
    void deletePlaylist();
    void clearPlaylists();
    void savePlaylistAs();
    void checkForDeadFiles();
    // Copies the selected lines of the track list into playlist entry `entry`.
    void copySelectedToPlaylist(int entry);
    // Shows the playlist chosen in the playlist list in the track list.
    void showChosenPlaylist();

private:
    void showPlaylistNames();
    void fillCopyToPlaylistMenu();

    PlaylistListWidget *playlistList_;
    QMenu *copyTo_;
};
