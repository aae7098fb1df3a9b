#pragma once

#include "trackstore/TrackTable.h"

#include <QString>

// The values of one tracklist row that a worker needs, copied on the user-interface thread when a
// run starts; workers never read the tracklist itself.
struct RowSnapshot
{
    TrackTable::RowId id = 0;
    QString fileName;
    QString artist;
    QString title;
    QString album;
    QString time;
    QString size;

    static RowSnapshot Of(const TrackTable &tracks, int row)
    {
        using namespace TrackColumn;
        RowSnapshot r;
        r.id = tracks.rowId(row);
        r.fileName = tracks.value(FileName, row);
        r.artist = tracks.value(Artist, row);
        r.title = tracks.value(Title, row);
        r.album = tracks.value(Album, row);
        r.time = tracks.value(Time, row);
        r.size = tracks.value(Size, row);
        return r;
    }
};
