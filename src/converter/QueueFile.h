#pragma once

#include "platform/IniFile.h"

#include <QString>
#include <QStringList>

// A queue file (".brq"): a batch of music files from the computer to put on the phone later,
// with the playlist they go into. An INI file, UTF-8:
//   [SETTINGS]
//   Playlist=NAME          the playlist that receives the added files
//   DeleteAll=1|0          empty the tracklist (and the phone's files) before adding
//   AddToTrackList=1|0     afterwards put every track into All Music
//   [FILES]
//   /full/path/of/a.mp3=1  1: still to be added; 0: added by an earlier processing
//   [PLACED]
//   /full/path/of/a.mp3=\mobile\audio\a (2).mp3
//                          where the update run put the file on the card, without the drive
//                          letter; empty when nothing of it is on the card to remove (removed
//                          from the phone again, never added, or named once as unrecorded)
// The FILES and PLACED keys are full paths, FILES in processing order, matched exactly, letter
// case included. A FILES key without a PLACED key comes from a queue file written before
// placements were recorded.
// The file is written whole or not at all. Not thread-safe.
class QueueFile
{
public:
    // The file dialogs' filter and the extension a name typed without one gets.
    static const QString kFilter;
    static const QString kExtension;

    // `path` with ".brq" added when its file name has no extension.
    static QString WithExtension(const QString &path);
    // Whether `path` can be a FILES key: not empty, no "=" and no line break in it, not starting
    // with "[", ";" or "#" (a section or a comment), no blanks at either end.
    static bool CanHoldPath(const QString &path);

    explicit QueueFile(const QString &path);

    const QString &path() const { return ini_.path(); }
    // Reads the file; a missing file reads as empty. False (with error()) when it exists and
    // cannot be read.
    bool load();
    // Writes the file when anything changed; false (with error()) when it could not, leaving the
    // old file as it was.
    bool save();
    QString error() const { return ini_.error(); }

    QString playlist(const QString &fallback) const;
    void setPlaylist(const QString &name);
    bool deleteAll() const;
    void setDeleteAll(bool on);
    bool addToTrackList() const;
    void setAddToTrackList(bool on);

    // The FILES keys in file order.
    QStringList files() const;
    // Whether the file `path` is still to be added (its value is a whole number other than 0).
    bool isQueued(const QString &path) const;
    void setQueued(const QString &path, bool queued);

    // Whether the file has a PLACED key, and its value: where the file was put on the card
    // (drive form without the drive letter), empty when it was removed from the phone since.
    bool hasPlacement(const QString &path) const;
    QString placement(const QString &path) const;
    void setPlacement(const QString &path, const QString &cardPath);
    // The PLACED keys in file order.
    QStringList placedFiles() const;

private:
    IniFile ini_;
};
