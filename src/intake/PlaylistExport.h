#pragma once

#include <QString>
#include <QStringList>

class TrackStore;
class Ui;

// Saving a playlist of the tracklist as a ".m3u8" file that desktop players read (see
// intake/PlaylistFile for the lines). Each track is named by its file on the computer: a file
// on the phone (a drive path) through the drive table, where its drive's folder is; relative to
// the list's folder when both are on one volume, absolute otherwise. A track whose drive is not
// mapped to a folder cannot be named and is left out. The file is written whole or not at all.
// User-interface thread.
namespace PlaylistExport {

struct Result
{
    bool saved = false;
    QString error;       // why the file was not written (a text for the user)
    int written = 0;     // tracks in the file
    QStringList leftOut; // files of the tracks left out (drive paths of unmapped drives)
};

// Writes playlist entry `entry` of `store` (0 is All Music) to the host path `listPath`, under
// the entry's name.
Result Save(const TrackStore &store, int entry, const QString &listPath);

// "Save playlist as...": asks for the file (".m3u8" is added to a name without extension),
// writes the selected playlist, logs it and names in one warning the tracks left out, or says
// why the file was not written. False when cancelled or not written.
bool SavePlaylistAs(const TrackStore &store, Ui &ui);

} // namespace PlaylistExport
