#include "TracklistLookup.h"

#include "trackstore/TrackStore.h"

TracklistLookup::TracklistLookup(const TrackStore &store)
{
    const QStringList &names = store.TrackListHolder().column(TrackColumn::FileName);
    keys_.reserve(names.size());
    for (const QString &name : names)
        keys_.insert(Key(name));
}

bool TracklistLookup::contains(const QString &path) const
{
    return keys_.contains(Key(path));
}

void TracklistLookup::add(const QString &path)
{
    keys_.insert(Key(path));
}
