#pragma once

#include "trackstore/Sorting.h"

#include <QString>

#include <array>

// The six items of a "Sort" submenu, in menu order, with their captions. The tracklist and the
// media library offer the same six; each controller gives them its own objectNames.
struct SortItem
{
    SortOrder order;
    const char *caption;
};

inline constexpr std::array<SortItem, 6> kSortItems{{
    {SortOrder::Artist, "Sort by Artist"},
    {SortOrder::Title, "Sort by Title"},
    {SortOrder::Album, "Sort by Album"},
    {SortOrder::BitRate, "Sort by Bitrate"},
    {SortOrder::Size, "Sort by Size"},
    {SortOrder::Length, "Sort by Length"},
}};

// The caption of the item that sorts by `order`, which also names the command in the log.
inline QString SortCaption(SortOrder order)
{
    for (const SortItem &item : kSortItems) {
        if (item.order == order)
            return QString::fromLatin1(item.caption);
    }
    return {};
}
