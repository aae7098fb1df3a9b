#include "shell/PlaylistController.h"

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
    , ListBoxPlayLists(new PlaylistListWidget(context.window))
    , copyTo_(new QMenu(QStringLiteral("Copy to playlist"), context.window))
{
    ListBoxPlayLists->setObjectName(QLatin1String(kPlaylistList));
    ListBoxPlayLists->setMinimumHeight(160);
    copyTo_->setObjectName(QLatin1String(kCopyToPlaylistMenu));

    addAction(kNewPlaylist, QStringLiteral("New playlist..."), &PlaylistController::mbNewPlstClick);
    addAction(kRenamePlaylist, QStringLiteral("Rename playlist..."), &PlaylistController::Renameplaylist1Click);
    addAction(kDeletePlaylist, QStringLiteral("Delete playlist"), &PlaylistController::Deleteplaylist1Click);
    addAction(kClearPlaylists, QStringLiteral("Clear playlists"), &PlaylistController::Clearplaylists2Click);
    addAction(kCheckDeadFiles, QStringLiteral("Check for dead files"), &PlaylistController::Checkforbadfiles1Click);

    auto *popup = new QMenu(ListBoxPlayLists);
    popup->setObjectName(QLatin1String(kPlaylistListMenu));
    popup->addAction(
        addAction(kPopupNewPlaylist, QStringLiteral("New playlist..."), &PlaylistController::mbNewPlstClick));
    popup->addAction(addAction(kPopupRenamePlaylist, QStringLiteral("Rename playlist..."),
                               &PlaylistController::Renameplaylist1Click));
    popup->addAction(
        addAction(kPopupDeletePlaylist, QStringLiteral("Delete playlist"), &PlaylistController::Deleteplaylist1Click));
    ListBoxPlayLists->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBoxPlayLists, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &point) { popup->exec(ListBoxPlayLists->viewport()->mapToGlobal(point)); });

    connect(ListBoxPlayLists, &QListWidget::itemClicked, this, &PlaylistController::ListBoxPlayListsClick);
    connect(ListBoxPlayLists, &QListWidget::itemDoubleClicked, this, &PlaylistController::Renameplaylist1Click);
    connect(ListBoxPlayLists, &PlaylistListWidget::droppedOnEntry, this, &PlaylistController::ListBoxPlayListsDragDrop);
    // Built afresh on each opening from the playlists as they are now.
    connect(copyTo_, &QMenu::aboutToShow, this, &PlaylistController::fillCopyToPlaylistMenu);
    connect(&context_.views, &ViewRefresh::refreshed, this, &PlaylistController::showPlaylistNames);
    showPlaylistNames();
}

void PlaylistController::showPlaylistNames()
{
    ListBoxPlayLists->clear();
    ListBoxPlayLists->addItems(context_.store.PlaylistNames());
    ListBoxPlayLists->setCurrentRow(context_.store.SelectedPlaylist());
    copyTo_->setEnabled(context_.store.PlaylistNames().size() > 1);
}

void PlaylistController::fillCopyToPlaylistMenu()
{
    copyTo_->clear();
    const QStringList names = CopyToPlaylistMenu(context_.store);
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Item i stands for entry i + 1: the entry itself, not the first one with its name.
        const int entry = int(i) + 1;
        copyTo_->addAction(names.at(i), this, [this, entry] { CopyToPlayListPopup1Click(entry); });
    }
}

void PlaylistController::mbNewPlstClick()
{
    runExclusive(QStringLiteral("New playlist..."), [this] {
        if (NewPlaylist(context_.store, context_.ui))
            context_.RefreshViews();
    });
}

void PlaylistController::Renameplaylist1Click()
{
    runExclusive(QStringLiteral("Rename playlist..."), [this] {
        if (RenamePlaylist(context_.store, context_.ui))
            context_.RefreshViews();
    });
}

void PlaylistController::Deleteplaylist1Click()
{
    runExclusive(QStringLiteral("Delete playlist"), [this] {
        DeletePlaylist(context_.store, context_.ui);
        context_.RefreshViews();
    });
}

void PlaylistController::Clearplaylists2Click()
{
    runExclusive(QStringLiteral("Clear playlists"), [this] {
        ClearPlaylists(context_.store, context_.ui);
        context_.RefreshViews();
    });
}

void PlaylistController::Checkforbadfiles1Click()
{
    runExclusive(QStringLiteral("Check for dead files"), [this] {
        CheckForDeadFiles(context_.store, context_.ui);
        context_.RefreshViews();
    });
}

void PlaylistController::CopyToPlayListPopup1Click(int entry)
{
    runExclusive(QStringLiteral("Copy to playlist"),
                 [this, entry] { CopyToPlaylist(context_.store, entry, context_.trackList->selectedLines()); });
}

void PlaylistController::ListBoxPlayListsClick()
{
    // Choosing which playlist the track list shows changes nothing in the store's tracks.
    const int entry = ListBoxPlayLists->currentRow();
    if (entry >= 0)
        SelectPlaylist(context_.store, context_.ui, entry);
}

void PlaylistController::ListBoxPlayListsDragDrop(int entry)
{
    CopyToPlayListPopup1Click(entry);
}
