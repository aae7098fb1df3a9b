#pragma once

#include <QSet>
#include <QString>

class TrackStore;

// Whether the tracklist holds a file (letter case ignored), asked for many paths in a row: the
// tracklist's file names are read once, and each path added since is remembered with `add`.
// Owned by one command run. For a single question use IsInTracklist (phonedb/DatabaseReader.h).
class TracklistLookup
{
public:
    explicit TracklistLookup(const TrackStore &store);

    bool contains(const QString &path) const;
    void add(const QString &path);

private:
    static QString Key(const QString &path);

    QSet<QString> keys_;
};
