#pragma once

#include "IntakeSettings.h"
#include "MusicFiles.h"
#include "PhoneTracks.h"
#include "TrackRow.h"
#include "TracklistLookup.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class TrackStore;
class TrackTable;
class Ui;

// The commands that bring music files from the computer into the tracklist and the media
// library: "Add file(s)...", "Add directory..." and dropped files. A file is read by what it
// holds, whatever its name says: MP3 files become rows through AddMp3Track, AAC files through
// AddAacTrack, and (unless IntakeSettings::otherFormats is off) FLAC, Ogg Vorbis, Opus, WAV, AIFF,
// Apple Lossless and WMA files through ReadOtherFormatRow; protected files are refused with a
// message. Other extensions are skipped quietly.
// A file that cannot be read (an AAC file the decoder cannot read, a ".mp3" file without MPEG
// audio) is skipped too and the run goes on; at its end one warning names each such file with its
// reason and says how many files were added. When the AAC decoder cannot be started at all, the
// warning names its setting once and every AAC file is skipped without trying it again.
// New tracklist rows also go into the selected playlist. A file that is a track of the phone
// already (PhoneTracks) is not added again: the phone's row goes into the selected playlist
// instead, and the log says so. Runs on the user-interface thread; a
// run split between threads reads files with a Reader on a worker and hands what it read to an
// Applier on this thread (intake/AddRun).
class FileIntake
{
public:
    // The file dialog's filter (several files may be picked): MP3 and AAC files.
    static const QString kFileFilter;
    // The filter with, when `otherFormats`, the formats that are converted on the way to the phone.
    static QString FileFilter(bool otherFormats);

    // A file a run left out, and why: a text for the user that names it.
    struct LeftOut
    {
        QString path;
        QString why;
    };

    // A file that the phone holds already, as the add found it.
    struct OnPhone
    {
        QString source;   // the file being added
        QString cardPath; // the phone row's file
        qint64 bytes = 0; // the phone row's Size
    };

    // What one run did.
    struct Result
    {
        int added = 0;
        QList<OnPhone> alreadyOnPhone; // files not added because the phone holds them
        QStringList skipped;           // one text per file that could not be read, naming it and why
        bool cancelled = false;        // the user cancelled the dialog
        // Every file the run left out but those the tracklist already holds: the files of
        // `skipped`, and the files that are no music, which a window passes over quietly.
        QList<LeftOut> leftOut;
    };

    // Where a run's rows go.
    enum class Target { Tracklist, Library };

    // One file as a run read it: its row, or why it was left out (`why` is empty for a file
    // left out quietly: another extension, or a file the tracklist already holds).
    struct FileRead
    {
        qsizetype index = 0; // its place in the run's list of paths
        QString path;
        std::optional<TrackRow> row;
        QString why;
        QString decoderProblem; // set on the file that found the AAC decoder unusable
        bool notMusic = false;  // left out quietly for its extension
        // The phone row the file already is; its row is then appended only when that phone
        // row has left the tracklist meanwhile.
        std::optional<PhoneTracks::Match> onPhone;
    };

    // The reading half of a run: decides which files to read and reads them. Any thread, one at
    // a time; it keeps the run's duplicate lookup and whether the AAC decoder can be started.
    class Reader
    {
    public:
        // `lookup` holds the tracklist's files when the run skips duplicates.
        Reader(Target target, IntakeSettings settings, std::optional<TracklistLookup> lookup);
        // The phone's tracks, which files read from now on are compared with.
        void setPhoneTracks(std::optional<PhoneTracks> phone) { phone_ = std::move(phone); }
        // Whether files in formats the phone does not play are taken.
        bool otherFormats() const { return settings_.otherFormats; }
        FileRead read(qsizetype index, const QString &path);

    private:
        Target target_;
        IntakeSettings settings_;
        std::optional<TracklistLookup> lookup_;
        std::optional<PhoneTracks> phone_;
        bool decoderUnusable_ = false;
    };

    class Skips;

    // The store's half of a run: appends what a Reader read, in order, and ends the run.
    // User-interface thread.
    class Applier
    {
    public:
        Applier(FileIntake &intake, Target target, qsizetype total);
        ~Applier();
        void setTotal(qsizetype total) { total_ = total; }
        void apply(const FileRead &read);
        // Names the entries a folder search could not take, as files the run skipped.
        void passOver(const QList<PassedOver> &entries);
        // Shows on the overall bar that `count` files are done; with `always` off at most every
        // few tens of milliseconds.
        void showProgress(qsizetype count, bool always);
        // Ends the run: the tracklist's All Music and views, the warning about skipped files.
        // After an Abort (`aborted`, `done` files of the list read) the log says how far it got.
        Result finish(bool aborted = false, qsizetype done = 0);

    private:
        // Puts the phone's row that `read` found into the playlist the add targets; false when
        // that row has left the tracklist since.
        bool applyOnPhone(const FileRead &read);

        FileIntake &intake_;
        Target target_;
        qsizetype total_;
        Result result_;
        std::unique_ptr<Skips> skips_;
        QElapsedTimer clock_;
    };

    FileIntake(TrackStore &store, Ui &ui, IntakeSettings settings);

    // The phone's tracks that a run into `target` compares its files with: the tracklist's rows
    // on settings.phoneDrive; nothing for the media library or without a phone drive. Taken on
    // the user-interface thread.
    static std::optional<PhoneTracks> PhoneTracksFor(Target target, const TrackStore &store,
                                                     const IntakeSettings &settings);

    TrackStore &store() const { return store_; }
    Ui &ui() const { return ui_; }
    const IntakeSettings &settings() const { return settings_; }

    // The tracklist's "Add file(s)...": the file dialog, then AddFilesToTracklist with the
    // duplicate check. A cancelled dialog still refreshes the views.
    Result AddFilesCommand();
    // The tracklist's "Add directory...": the folder dialog, then every ".mp3" and ".m4a" file
    // of the folder and its sub-folders. A cancelled dialog changes nothing.
    Result AddDirectoryCommand();
    // Every ".mp3" and ".m4a" file of `folder` and its sub-folders into the tracklist, with the
    // duplicate check; what the search could not take is named with the skipped files.
    Result AddFolderToTracklist(const QString &folder);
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

    // Completes All Music and refreshes the views, as every tracklist add ends.
    void finishTracklist();

private:
    Result run(Target target, const QStringList &paths, bool checkDuplicates, const QList<PassedOver> &passedOver = {});

    TrackStore &store_;
    Ui &ui_;
    IntakeSettings settings_;
};
