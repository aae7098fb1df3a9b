#pragma once

#include "FileIntake.h"
#include "IntakeSettings.h"
#include "PlaylistFile.h"

#include <QList>
#include <QString>
#include <QStringList>

class TrackStore;
class Ui;

// Adding a playlist file (.m3u, .m3u8, .pls) to the tracklist: its entries are added in the
// list's order as the files would be added with the duplicate check (FileIntake: the same
// reading, duplicate and phone identity rules), into All Music and into a playlist named after
// the list, not into the selected playlist. The playlist is made as the last entry or, when one
// of that name exists (letter case ignored; All Music is not one), appended to, leaving out the
// tracks it holds. Its items are the rows the entries added and, for entries the tracklist held
// already, those rows (for a file that is a track of the phone, the phone's row). When All Music
// and 100 playlists exist, the tracks still go into All Music and the warning says the playlist
// was not made. URLs, missing files and entries that are no music are named in one warning.
//
// The add itself may run on this thread (Import) or on a worker (AddRun::AddPaths with paths()
// and SettingsFor(), then place() with its result). User-interface thread.
class PlaylistImport
{
public:
    struct Result
    {
        FileIntake::Result intake;           // what the add of the entries did
        QList<FileIntake::LeftOut> notAdded; // URLs, missing files and entries that are no music
        QString name;                        // the playlist's name
        int entry = -1;                      // the playlist's entry; -1 when none got tracks or there was no room
        bool noRoom = false;
        int items = 0; // items the playlist got from this list
        QString error; // the list could not be read; nothing was changed
    };

    // Reads the list file at the host path `listPath`.
    explicit PlaylistImport(const QString &listPath);

    // The files to add, in the list's order; empty when the list could not be read.
    QStringList paths() const;
    const PlaylistFile::Contents &contents() const { return contents_; }
    // The settings of the add of paths(): `settings` with the rows kept out of the selected
    // playlist.
    static IntakeSettings SettingsFor(IntakeSettings settings);

    // After the add of paths() with the duplicate check ended with `added`: makes the playlist or
    // appends to it, refreshes the views, logs what the playlist got and shows the one warning.
    Result place(TrackStore &store, Ui &ui, const FileIntake::Result &added) const;

    // The whole import on this thread. With `alsoToSelected` the added rows go into the selected
    // playlist as well, as other adds do (brindle-db update --playlist).
    static Result Import(TrackStore &store, Ui &ui, const IntakeSettings &settings, const QString &listPath,
                         bool alsoToSelected = false);

private:
    QString listPath_;
    PlaylistFile::Contents contents_;
};
