#pragma once

#include "IntakeSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TrackStore;
class TrackTable;
class Ui;

// The commands that bring music files from the computer into the tracklist and the media
// library: "Add file(s)...", "Add directory..." and dropped files. MP3 files become rows through
// AddMp3Track, ".m4a" and ".mp4" files through AddAacTrack; other extensions are skipped quietly.
// A file that cannot be read (an AAC file the decoder cannot read, a ".mp3" file without MPEG
// audio) is skipped too and the run goes on; at its end one warning names each such file with its
// reason and says how many files were added. When the AAC decoder cannot be started at all, the
// warning names its setting once and every AAC file is skipped without trying it again.
// New tracklist rows also go into the selected playlist. Runs on the user-interface thread.
class FileIntake
{
public:
    // The file dialog's filter (several files may be picked).
    static const QString kFileFilter;

    // What one run did.
    struct Result
    {
        int added = 0;
        QStringList skipped;    // one text per file that could not be read, naming it and why
        bool cancelled = false; // the user cancelled the dialog
    };

    FileIntake(TrackStore &store, Ui &ui, IntakeSettings settings);

    // Called between files while a run adds many of them (at most every few tens of
    // milliseconds), so that the window can handle pending events.
    void setBetweenFiles(std::function<void()> callback) { betweenFiles_ = std::move(callback); }

    // The tracklist's "Add file(s)...": the file dialog, then AddFilesToTracklist with the
    // duplicate check. A cancelled dialog still refreshes the views.
    Result AddFilesCommand();
    // The tracklist's "Add directory...": the folder dialog, then every ".mp3" and ".m4a" file
    // of the folder and its sub-folders. A cancelled dialog changes nothing.
    Result AddDirectoryCommand();
    // Files dropped onto the window, in the order delivered; no duplicate check.
    Result DropFiles(const QStringList &paths);
    // The media library's "Add file(s)..." and "Add directory...". No duplicate check. The
    // caller rebuilds the media library view afterwards, also after a cancelled file dialog;
    // after a cancelled folder dialog (Result::cancelled) nothing changed.
    Result AddFilesToLibraryCommand();
    Result AddDirectoryToLibraryCommand();

    // "Copy to tracklist" and media library lines dropped onto the track list: the files of the
    // selected library lines (ascending; lines outside the library are ignored) go into the
    // tracklist as AddFilesToTracklist adds them with the duplicate check. The library and its
    // selection stay as they are.
    Result CopyMediaToTracklist(const QList<int> &selectedLines);

    // Adds each path in order to the tracklist, skipping other extensions, files that cannot be
    // read and, with checkDuplicates, files the tracklist already holds; each new row also goes
    // into the selected playlist unless that is All Music. All Music is completed and the views
    // refreshed in every case, before the warning about skipped files.
    Result AddFilesToTracklist(const QStringList &paths, bool checkDuplicates);
    // Adds each path in order to the media library, skipping other extensions and files that
    // cannot be read (named in one warning at the end).
    Result AddFilesToLibrary(const QStringList &paths);

private:
    class Progress;
    class Skips;

    // Appends the row of one music file; false when it was skipped (`skips` says why).
    bool addFile(TrackTable &table, const QString &path, bool aac, Skips &skips);
    void finishTracklist();

    TrackStore &store_;
    Ui &ui_;
    IntakeSettings settings_;
    std::function<void()> betweenFiles_;
};
