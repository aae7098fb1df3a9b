#include "shell/SortController.h"

#include "shell/ObjectNames.h"
#include "trackstore/TrackStore.h"

using namespace ObjectNames;

SortController::SortController(const WindowContext &context, QObject *parent)
    : FeatureController(context, parent)
    , sortAll_(new QAction(QStringLiteral("Sort all playlists"), this))
{
    addAction(kSortByArtist, QStringLiteral("Sort by Artist"), &SortController::SortbyArtist1Click);
    addAction(kSortByTitle, QStringLiteral("Sort by Title"), &SortController::SortbyTitle1Click);
    addAction(kSortByAlbum, QStringLiteral("Sort by Album"), &SortController::SortbyAlbum1Click);
    addAction(kSortByBitrate, QStringLiteral("Sort by Bitrate"), &SortController::SortbyBitrate1Click);
    addAction(kSortBySize, QStringLiteral("Sort by Size"), &SortController::SortbySize1Click);
    addAction(kSortByLength, QStringLiteral("Sort by Length"), &SortController::Sortbylength1Click);
    // A check item: choosing it flips it (Qt does that for a checkable action).
    sortAll_->setObjectName(QLatin1String(kSortAll));
    sortAll_->setCheckable(true);

    addAction(kPopupSortByArtist, QStringLiteral("Sort by Artist"), &SortController::SortbyArtist1Click);
    addAction(kPopupSortByTitle, QStringLiteral("Sort by Title"), &SortController::SortbyTitle1Click);
    addAction(kPopupSortByAlbum, QStringLiteral("Sort by Album"), &SortController::SortbyAlbum1Click);
    addAction(kPopupSortByBitrate, QStringLiteral("Sort by Bitrate"), &SortController::SortbyBitrate1Click);
    addAction(kPopupSortBySize, QStringLiteral("Sort by Size"), &SortController::SortbySize1Click);
    addAction(kPopupSortByLength, QStringLiteral("Sort by Length"), &SortController::Sortbylength1Click);
}

QList<QAction *> SortController::menuActions() const
{
    return {action(kSortByArtist),
            action(kSortByTitle),
            action(kSortByAlbum),
            action(kSortByBitrate),
            action(kSortBySize),
            action(kSortByLength),
            sortAll_};
}

QList<QAction *> SortController::popupActions() const
{
    return {action(kPopupSortByArtist),  action(kPopupSortByTitle), action(kPopupSortByAlbum),
            action(kPopupSortByBitrate), action(kPopupSortBySize),  action(kPopupSortByLength)};
}

bool SortController::sortAllPlaylists() const
{
    return sortAll_->isChecked();
}

void SortController::sort(SortOrder order, const QString &caption)
{
    runExclusive(caption, [this, order] {
        SortTracklist(context_.store, order, sortAllPlaylists());
        context_.RefreshViews();
    });
}

void SortController::SortbyArtist1Click()
{
    sort(SortOrder::Artist, QStringLiteral("Sort by Artist"));
}

void SortController::SortbyTitle1Click()
{
    sort(SortOrder::Title, QStringLiteral("Sort by Title"));
}

void SortController::SortbyAlbum1Click()
{
    sort(SortOrder::Album, QStringLiteral("Sort by Album"));
}

void SortController::SortbyBitrate1Click()
{
    sort(SortOrder::BitRate, QStringLiteral("Sort by Bitrate"));
}

void SortController::SortbySize1Click()
{
    sort(SortOrder::Size, QStringLiteral("Sort by Size"));
}

void SortController::Sortbylength1Click()
{
    sort(SortOrder::Length, QStringLiteral("Sort by Length"));
}

void SortController::Sortall1Click()
{
    sortAll_->toggle();
}
