/*
 * Reads and writes a queue file through one IniFile. The static helpers check names before they
 * are used, and the constructor marks the FILES and PLACED sections as exact-key sections. Each
 * accessor maps to one key of SETTINGS, FILES or PLACED. The setters change only the file held in
 * memory, and nothing reaches the disk until save().
 */
#include "QueueFile.h"

#include "platform/FilePaths.h"

namespace {

// Section and key names; stored in files, never change.
const QString kSettings = QStringLiteral("SETTINGS");
const QString kPlaylist = QStringLiteral("Playlist");
const QString kDeleteAll = QStringLiteral("DeleteAll");
const QString kAddToTrackList = QStringLiteral("AddToTrackList");
const QString kFiles = QStringLiteral("FILES");
const QString kPlaced = QStringLiteral("PLACED");

} // namespace

const QString QueueFile::kFilter = QStringLiteral("Brindle queue (*.brq)");
const QString QueueFile::kExtension = QStringLiteral(".brq");

QString QueueFile::WithExtension(const QString &path)
{
    // An empty path is returned unchanged, not as ".brq". Example: "queue" becomes "queue.brq",
    // while "queue.txt" stays as it is.
    if (path.isEmpty() || !FilePaths::Extension(path).isEmpty())
        return path;
    return path + kExtension;
}

bool QueueFile::CanHoldPath(const QString &path)
{
    if (path.isEmpty() || path.front().isSpace() || path.back().isSpace())
        return false;
    // Example: "[x].mp3" and ";a.mp3" are refused, and so is any path holding "=", since that
    // would split the key from its value.
    if (path.startsWith(u'[') || path.startsWith(u';') || path.startsWith(u'#'))
        return false;
    for (const QChar ch : path) {
        if (ch == u'=' || ch == u'\r' || ch == u'\n')
            return false;
    }
    return true;
}

QueueFile::QueueFile(const QString &path)
    : ini_(path)
{
    // The path sections match their keys exactly, letter case included, so two paths that differ
    // only in case stay two keys.
    ini_.setExactKeys(kFiles);
    ini_.setExactKeys(kPlaced);
}

bool QueueFile::load()
{
    return ini_.load();
}

bool QueueFile::save()
{
    return ini_.save();
}

QString QueueFile::playlist(const QString &fallback) const
{
    return ini_.readString(kSettings, kPlaylist, fallback);
}

void QueueFile::setPlaylist(const QString &name)
{
    ini_.writeString(kSettings, kPlaylist, name);
}

bool QueueFile::deleteAll() const
{
    return ini_.readBool(kSettings, kDeleteAll, false);
}

void QueueFile::setDeleteAll(bool on)
{
    ini_.writeBool(kSettings, kDeleteAll, on);
}

bool QueueFile::addToTrackList() const
{
    // A missing AddToTrackList reads as true, while a missing DeleteAll reads as false.
    return ini_.readBool(kSettings, kAddToTrackList, true);
}

void QueueFile::setAddToTrackList(bool on)
{
    ini_.writeBool(kSettings, kAddToTrackList, on);
}

QStringList QueueFile::files() const
{
    return ini_.keys(kFiles);
}

bool QueueFile::isQueued(const QString &path) const
{
    // A path with no FILES key reads as not queued.
    return ini_.readBool(kFiles, path, false);
}

void QueueFile::setQueued(const QString &path, bool queued)
{
    ini_.writeBool(kFiles, path, queued);
}

bool QueueFile::hasPlacement(const QString &path) const
{
    // This tells a missing PLACED key apart from a present but empty one, which placement() alone
    // cannot do.
    return ini_.hasKey(kPlaced, path);
}

QString QueueFile::placement(const QString &path) const
{
    return ini_.readString(kPlaced, path);
}

void QueueFile::setPlacement(const QString &path, const QString &cardPath)
{
    ini_.writeString(kPlaced, path, cardPath);
}

QStringList QueueFile::placedFiles() const
{
    return ini_.keys(kPlaced);
}
