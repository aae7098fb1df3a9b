/*
 * Keeps one key per tracklist file name so that each question is one hash lookup; a key is the
 * path case-folded, or the path as written when it lies in a host folder whose file system tells
 * letter case apart.
 */
#include "TracklistLookup.h"

#include "platform/FilePaths.h"
#include "platform/PathPresence.h"
#include "trackstore/FastLower.h"
#include "trackstore/TrackStore.h"

QString TracklistLookup::key(const QString &path) const
{
    if (!FilePaths::IsDrivePath(path)) {
        const QString folder = FilePaths::FolderPart(path);
        auto known = foldersIgnoringCase_.constFind(folder);
        // The system is asked about each host folder once and the answer is cached, so many files
        // in one folder cost one query.
        if (known == foldersIgnoringCase_.constEnd())
            known = foldersIgnoringCase_.insert(folder, PathPresence::IgnoresCase(folder));
        if (!*known)
            return path;
    }
    return FastLower(path, [](const QString &text) { return text.toCaseFolded(); });
}

TracklistLookup::TracklistLookup(const TrackStore &store)
{
    const QStringList &names = store.TrackListHolder().column(TrackColumn::FileName);
    keys_.reserve(names.size());
    for (const QString &name : names)
        keys_.insert(key(name));
}

bool TracklistLookup::contains(const QString &path) const
{
    return keys_.contains(key(path));
}

void TracklistLookup::add(const QString &path)
{
    keys_.insert(key(path));
}
