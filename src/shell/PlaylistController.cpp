/*
 * Connects the playlist list, its pop-up menu and the "Copy to playlist" submenu to the store's
 * playlist commands. The constructor creates the list and the submenu under the window. It
 * registers the commands through addAction, giving a second action under its own name to each
 * command that also appears in the pop-up. It routes clicks, double-clicks and drops to those
 * commands. Commands that change the store run their body through runExclusive and then call the
 * context's RefreshViews. The refreshed signal of the context's views rebuilds the list from the
 * store's playlist names, so the list is never edited in place.
 */
#include "shell/PlaylistController.h"

#include "i18n/MessageTexts.h"
#include "intake/PlaylistExport.h"
#include "shell/ObjectNames.h"
#include "shell/PlaylistListWidget.h"
#include "shell/TrackListView.h"
#include "shell/ViewRefresh.h"
#include "trackstore/Playlists.h"
#include "trackstore/TrackStore.h"
#include "transfer/PhoneDatabaseLoad.h"

#include <QMainWindow>
#include <QMenu>

using namespace ObjectNames;

PlaylistController::PlaylistController(const WindowContext &context, QObject *parent)
    : FeatureController(context, parent)
    , playlistList_(new PlaylistListWidget(context.window))
    , copyTo_(new QMenu(QStringLiteral("Copy to playlist"), context.window))
{
    playlistList_->setObjectName(QLatin1String(kPlaylistList));
    playlistList_->setMinimumHeight(160);
    copyTo_->setObjectName(QLatin1String(kCopyToPlaylistMenu));

    // addAction registers an action under an object name and returns it; the submenu entries and
    // the pop-up entries use different names, so each shared command exists as two separate
    // actions.
    addAction(kNewPlaylist, QStringLiteral("New playlist..."), &PlaylistController::newPlaylist);
    addAction(kRenamePlaylist, QStringLiteral("Rename playlist..."), &PlaylistController::renamePlaylist);
    addAction(kDeletePlaylist, QStringLiteral("Delete playlist"), &PlaylistController::deletePlaylist);
    addAction(kClearPlaylists, QStringLiteral("Clear playlists"), &PlaylistController::clearPlaylists);
    addAction(kCheckDeadFiles, QStringLiteral("Check for dead files"), &PlaylistController::checkForDeadFiles);

    // The pop-up is a child of the list, so it goes away with it; it is shown only on the custom
    // context-menu request below.
    auto *popup = new QMenu(playlistList_);
    popup->setObjectName(QLatin1String(kPlaylistListMenu));
    popup->addAction(addAction(kPopupNewPlaylist, QStringLiteral("New playlist..."), &PlaylistController::newPlaylist));
    popup->addAction(
        addAction(kPopupRenamePlaylist, QStringLiteral("Rename playlist..."), &PlaylistController::renamePlaylist));
    popup->addAction(
        addAction(kPopupDeletePlaylist, QStringLiteral("Delete playlist"), &PlaylistController::deletePlaylist));
    // Only this entry takes its caption from Msg; the other entries carry fixed captions.
    popup->addAction(addAction(kSavePlaylistAs, Msg(u"save_playlist_as"), &PlaylistController::savePlaylistAs));
    playlistList_->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a list widget the request gives the point in viewport coordinates, hence mapping through
    // the viewport rather than the list itself.
    connect(playlistList_, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &point) { popup->exec(playlistList_->viewport()->mapToGlobal(point)); });

    // A single click only selects which playlist is shown; a double-click on an entry opens
    // renaming.
    connect(playlistList_, &QListWidget::itemClicked, this, &PlaylistController::showChosenPlaylist);
    connect(playlistList_, &QListWidget::itemDoubleClicked, this, &PlaylistController::renamePlaylist);
    // The dropped-on row is passed straight through as the entry number, the same numbering the
    // submenu's items use.
    connect(playlistList_, &PlaylistListWidget::droppedOnEntry, this, &PlaylistController::copySelectedToPlaylist);
    // Built afresh on each opening from the playlists as they are now.
    connect(copyTo_, &QMenu::aboutToShow, this, &PlaylistController::fillCopyToPlaylistMenu);
    connect(&context_.views, &ViewRefresh::refreshed, this, &PlaylistController::showPlaylistNames);
    // Fills the list once at start, before any refresh has been signalled.
    showPlaylistNames();
}

void PlaylistController::showPlaylistNames()
{
    // The highlight is set from the store's selected playlist, not from the last click, so after a
    // rebuild the list agrees with the store.
    playlistList_->clear();
    playlistList_->addItems(context_.store.PlaylistNames());
    playlistList_->setCurrentRow(context_.store.SelectedPlaylist());
    // With one playlist name or none the submenu is disabled.
    copyTo_->setEnabled(context_.store.PlaylistNames().size() > 1);
}

void PlaylistController::fillCopyToPlaylistMenu()
{
    copyTo_->clear();
    // With three names, items 0, 1 and 2 copy into entries 1, 2 and 3, so entry 0 is never offered
    // as a target here.
    const QStringList names = CopyToPlaylistMenu(context_.store);
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Item i stands for entry i + 1: the entry itself, not the first one with its name.
        const int entry = int(i) + 1;
        // entry is captured by value, so each action keeps its own number after the loop moves on.
        copyTo_->addAction(names.at(i), this, [this, entry] { copySelectedToPlaylist(entry); });
    }
}

void PlaylistController::newPlaylist()
{
    runExclusive(QStringLiteral("New playlist..."), [this] {
        // The views are refreshed only when NewPlaylist returns true; the same holds for
        // RenamePlaylist below.
        if (NewPlaylist(context_.store, context_.ui))
            context_.RefreshViews();
    });
}

void PlaylistController::renamePlaylist()
{
    runExclusive(QStringLiteral("Rename playlist..."), [this] {
        if (RenamePlaylist(context_.store, context_.ui))
            context_.RefreshViews();
    });
}

void PlaylistController::deletePlaylist()
{
    runExclusive(QStringLiteral("Delete playlist"), [this] {
        // Any result of DeletePlaylist is ignored: the views are refreshed in every case.
        DeletePlaylist(context_.store, context_.ui);
        context_.RefreshViews();
    });
}

void PlaylistController::clearPlaylists()
{
    runExclusive(QStringLiteral("Clear playlists"), [this] {
        ClearPlaylists(context_.store, context_.ui);
        context_.RefreshViews();
    });
}

// Saving only reads the tracklist, so it needs no place in the run gate.
void PlaylistController::savePlaylistAs()
{
    PlaylistExport::SavePlaylistAs(context_.store, context_.ui);
}

void PlaylistController::checkForDeadFiles()
{
    runExclusive(QStringLiteral("Check for dead files"), [this] {
        // As with deleting, the views are refreshed whatever the check found.
        CheckForDeadFiles(context_.store, context_.ui);
        context_.RefreshViews();
    });
}

void PlaylistController::copySelectedToPlaylist(int entry)
{
    // The track list's selected lines are read when the body runs; no refresh of the views follows
    // the copy here.
    runExclusive(QStringLiteral("Copy to playlist"),
                 [this, entry] { CopyToPlaylist(context_.store, entry, context_.trackList->selectedLines()); });
}

void PlaylistController::showChosenPlaylist()
{
    // Choosing which playlist the track list shows changes nothing in the store's tracks.
    const int entry = playlistList_->currentRow();
    // currentRow is -1 when no entry is current, and then no playlist is selected.
    if (entry >= 0)
        SelectPlaylist(context_.store, context_.ui, entry);
}
