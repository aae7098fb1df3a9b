// The main window's playlist commands: the Playlist submenu, the playlist list's pop-up menu,
// "Copy to playlist" and drops onto a playlist. The logic lives in trackstore/Playlists.

#include "shell/MainWindow.h"

#include "PlaylistListWidget.h"
#include "TrackListView.h"
#include "phonedb/PhoneDatabaseLoad.h"
#include "trackstore/Playlists.h"

#include <QMenu>

void MainWindow::buildPlaylistMenus(QMenu *tracklistMenu)
{
    // The Playlist submenu offers four commands; the playlist list's pop-up menu offers the first
    // three, without Clear playlists.
    QMenu *playlist = tracklistMenu->addMenu(tr("Playlist"));
    playlist->addAction(tr("New playlist..."), this, &MainWindow::mbNewPlstClick);
    playlist->addAction(tr("Rename playlist..."), this, &MainWindow::Renameplaylist1Click);
    playlist->addAction(tr("Delete playlist"), this, &MainWindow::Deleteplaylist1Click);
    playlist->addAction(tr("Clear playlists"), this, &MainWindow::Clearplaylists2Click);

    ListBoxPlayLists->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBoxPlayLists, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        // The menu lives on the stack because exec blocks until an item is chosen or the menu is
        // dismissed. The point is mapped from the list's viewport to screen coordinates.
        QMenu menu(this);
        menu.addAction(tr("New playlist..."), this, &MainWindow::mbNewPlstClick);
        menu.addAction(tr("Rename playlist..."), this, &MainWindow::Renameplaylist1Click);
        menu.addAction(tr("Delete playlist"), this, &MainWindow::Deleteplaylist1Click);
        menu.exec(ListBoxPlayLists->viewport()->mapToGlobal(point));
    });
}

QMenu *MainWindow::copyToPlaylistMenu(QWidget *parent)
{
    // The menu is owned by `parent` through Qt's object tree, so the caller's parent decides its
    // lifetime.
    auto *menu = new QMenu(tr("Copy to playlist"), parent);
    const QStringList names = CopyToPlaylistMenu(store_);
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Item i stands for entry i + 1: the entry itself, not the first one with its name.
        const int entry = int(i) + 1;
        // For example, the names {"Rock", "Rock"} give items bound to entries 1 and 2, so the
        // second item copies into the second Rock playlist.
        menu->addAction(names.at(i), this, [this, entry] { CopyToPlayListPopup1Click(entry); });
    }
    // With no playlists the menu shows disabled instead of empty.
    menu->setEnabled(!names.isEmpty());
    return menu;
}

void MainWindow::mbNewPlstClick()
{
    // New and Rename refresh only when their function returns true, while Delete and Clear always
    // refresh.
    if (NewPlaylist(store_, *ui_))
        RefreshViews();
}

void MainWindow::Renameplaylist1Click()
{
    if (RenamePlaylist(store_, *ui_))
        RefreshViews();
}

void MainWindow::Deleteplaylist1Click()
{
    DeletePlaylist(store_, *ui_);
    RefreshViews();
}

void MainWindow::Clearplaylists2Click()
{
    ClearPlaylists(store_, *ui_);
    RefreshViews();
}

void MainWindow::CopyToPlayListPopup1Click(int entry)
{
    // Copying changes no view here, so no refresh follows; ListBoxPlayListsDragDrop makes the same
    // call for a drop.
    CopyToPlaylist(store_, entry, JvPlaylist->selectedLines());
}

void MainWindow::ListBoxPlayListsDragDrop(int entry)
{
    CopyToPlaylist(store_, entry, JvPlaylist->selectedLines());
}

void MainWindow::Checkforbadfiles1Click()
{
    CheckForDeadFiles(store_, *ui_);
    RefreshViews();
}
