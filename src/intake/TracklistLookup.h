#pragma once

#include <QHash>
#include <QSet>
#include <QString>

class TrackStore;

// Whether the tracklist holds a file, asked for many paths in a row: the tracklist's file names
// are read once, and each path added since is remembered with `add`. Paths are compared as their
// file system compares names: paths in drive form (the card's, and every path on Windows) and
// paths in folders whose file system ignores letter case (a FAT-family card or stick) without
// regard to case, other paths exactly, so that Song.mp3 and song.mp3 stay two files where they
// are two. Owned by one command run, used by one thread at a time. For a single question about a
// card path use IsInTracklist (phonedb/DatabaseReader.h).
class TracklistLookup
{
public:
    explicit TracklistLookup(const TrackStore &store);

    bool contains(const QString &path) const;
    void add(const QString &path);

private:
    QString key(const QString &path) const;

    QSet<QString> keys_;
    mutable QHash<QString, bool> foldersIgnoringCase_; // host folders asked so far
};
