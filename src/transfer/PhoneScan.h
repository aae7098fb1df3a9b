#pragma once

#include "intake/IntakeSettings.h"

#include <QChar>
#include <QString>
#include <QStringList>

class TrackStore;
class Ui;
namespace iTunesDB {
struct DatabaseReadSink;
}

// What the phone commands need from the window besides the Ui port: the track list locked while
// the card is read, the side panels a command opens and closes, the window's part of "Reset
// program", and a chance to repaint between files. The main window implements it; tests use a
// recording fake.
class PhoneScanHost
{
public:
    enum class Panel { Log, Playlists };

    virtual ~PhoneScanHost() = default;

    virtual void setTrackListEnabled(bool enabled) = 0;
    virtual void setPanelOpen(Panel panel, bool open) = 0;
    // The window's steps of "Reset program" around PhoneScan::ResetStore: the run flags, the
    // track list's selection, the card-detection timer.
    virtual void resetWindow() = 0;
    // Lets the window handle pending events (never user input) while a scan runs.
    virtual void betweenFiles() = 0;
};

// The phone commands of the main window: "Scan mobile...", "Read iTunesDB", "Scan mobile for
// files", "Reset program" and "Delete phone DB". The phone is the drive letter passed to each
// command (drive form paths, E:\iTunes\...). User-interface thread only.
//
// Only one of the reading commands runs at a time: a scan lets pending events run between files,
// and a second start that arrives then (the card-detection timer, say) is refused.
class PhoneScan
{
public:
    struct Options
    {
        bool readDB = true;    // "Read iTunes Database"
        bool readFiles = true; // "Read files"
        IntakeSettings intake; // for AAC files found on the card
    };

    PhoneScan(TrackStore &store, Ui &ui, PhoneScanHost &host);

    // Every read of the card's database is given `sink` (may be null).
    void setDatabaseSink(const iTunesDB::DatabaseReadSink *sink) { databaseSink_ = sink; }

    // Whether one of the reading commands is running.
    bool running() const { return running_; }

    // "Scan mobile...": reset, the card's database (when present and wanted), the dead links, the
    // files on the card not yet listed (when wanted). False when it did not run: the floppy
    // check refused the drive, the card cannot be reached, or a scan is already running.
    bool ScanMobile(QChar drive, const Options &options);
    // "Read iTunesDB": reset, the card's database, the dead links; then opens Playlists.
    bool ReadDatabase(QChar drive);
    // "Scan mobile for files": adds the card's music files that the tracklist does not hold yet,
    // from \iTunes\ and \mobile\ with their sub-folders and from the card's root folder. New rows
    // go into All Music only.
    bool ScanForFiles(QChar drive, const IntakeSettings &intake);
    // "Reset program": empties the tracklist, the deleted list and the playlists.
    void ResetProgram();
    // "Delete phone DB": removes the folder \iTunes\iTunes_Control\iTunes of the card with all it
    // holds, for good. Warns when something could not be deleted or the drive is not assigned.
    void DeletePhoneDatabase(QChar drive);

    // The store's part of "Reset program": every playlist slot empty, the single entry "All
    // music" selected, the tracklist (play counts included) and the deleted list empty.
    static void ResetStore(TrackStore &store);
    // The floppy letters A and B, which are never the phone.
    static bool IsFloppyDrive(QChar drive);
    // The three places searched for files, in order: two folder trees and the root folder.
    static QStringList SearchedFolders(QChar drive);

private:
    class RunGuard;

    bool refused(QChar drive);
    bool cardLost(QChar drive);
    // Loads the card's database when it has one; false, with the error shown, when it failed.
    bool loadDatabase(QChar drive);
    // Step 2 of "Scan mobile for files"; false when the card went away during it.
    bool addCardFiles(QChar drive, const IntakeSettings &intake);
    void finishFileScan();

    TrackStore &store_;
    Ui &ui_;
    PhoneScanHost &host_;
    const iTunesDB::DatabaseReadSink *databaseSink_ = nullptr;
    bool running_ = false;
};
