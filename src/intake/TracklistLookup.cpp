#include "TracklistLookup.h"

#include "trackstore/FastLower.h"
#include "trackstore/TrackStore.h"

QString TracklistLookup::Key(const QString &path)
{
    return FastLower(path, [](const QString &text) { return text.toCaseFolded(); });
}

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
