/*
 * Builds the six sort actions twice, once for the Tracklist menu and once for the track list's
 * pop-up, plus the checkable "Sort all playlists" action. Each sort action captures its own order
 * and calls sort. sort runs through runExclusive and reads the check state at run time to choose
 * between the selected playlist and all of them.
 */
#include "shell/SortController.h"

#include "shell/ObjectNames.h"
#include "shell/SortItems.h"
#include "trackstore/TrackStore.h"

using namespace ObjectNames;

SortController::SortController(const WindowContext &context, QObject *parent)
    : FeatureController(context, parent)
    , sortAll_(new QAction(QStringLiteral("Sort all playlists"), this))
{
    // The menu's items, then the pop-up's, in the order of kSortItems; language files list
    // them in this order.
    const char *const menuNames[] = {kSortByArtist,  kSortByTitle, kSortByAlbum,
                                     kSortByBitrate, kSortBySize,  kSortByLength};
    // The name arrays are indexed by position in kSortItems, so both must keep its length and
    // order.
    for (std::size_t i = 0; i < kSortItems.size(); ++i)
        addSortAction(menuNames[i], kSortItems[i]);
    // A check item: choosing it flips it (Qt does that for a checkable action).
    sortAll_->setObjectName(QLatin1String(kSortAll));
    sortAll_->setCheckable(true);

    const char *const popupNames[] = {kPopupSortByArtist,  kPopupSortByTitle, kPopupSortByAlbum,
                                      kPopupSortByBitrate, kPopupSortBySize,  kPopupSortByLength};
    for (std::size_t i = 0; i < kSortItems.size(); ++i)
        addSortAction(popupNames[i], kSortItems[i]);
}

QList<QAction *> SortController::menuActions() const
{
    // "Sort all playlists" comes last in the menu and is not part of the pop-up.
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

void SortController::sort(SortOrder order)
{
    // SortCaption names the run, and it is empty for an order missing from kSortItems.
    runExclusive(SortCaption(order), [this, order] {
        // The sort scope is read here, inside the body, not when the action was triggered.
        SortTracklist(context_.store, order, sortAllPlaylists());
        context_.RefreshViews();
    });
}

QAction *SortController::addSortAction(const char *objectName, const SortItem &item)
{
    // The order is captured by value, so each action sorts by its own item.
    return addAction(objectName, QString::fromLatin1(item.caption), [this, order = item.order] { sort(order); });
}

void SortController::toggleSortAllPlaylists()
{
    // Flips the check state as choosing the item would, which changes the scope of later sorts.
    sortAll_->toggle();
}
