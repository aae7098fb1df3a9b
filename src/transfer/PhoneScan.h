#pragma once

#include "intake/IntakeSettings.h"
#include "phonedb/DatabaseReader.h"
#include "platform/RunGate.h"

#include <QChar>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <memory>

class TrackStore;
class Ui;

// The phone commands of the main window: "Scan mobile...", "Read iTunesDB", "Scan mobile for
// files", "Reset program" and "Delete phone DB". The phone is the drive letter passed to each
// command (drive form paths, E:\iTunes\...). Made and called on the user-interface thread.
//
// The three reading commands run on a worker thread: it reads the card into a copy of the
// phone's part of the store, its log lines and progress reach the Ui port in order, and the
// store takes the result in one step at the end, on this thread, with the track list locked
// (and showing the old rows) until then. Only one of them runs at a time; a second start while
// one runs is refused. The window's own part of "Reset program" (selection, detection timer,
// other features' flags) is the signal windowReset rather than a Ui hook: it belongs to the
// window's controllers, not to the person in front of it.
class PhoneScan : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        bool readDB = true;    // "Read iTunes Database"
        bool readFiles = true; // "Read files"
        IntakeSettings intake; // for AAC files found on the card
    };

    PhoneScan(TrackStore &store, Ui &ui, QObject *parent = nullptr);
    // A command still running is stopped and its result dropped: the store stays as it was.
    ~PhoneScan() override;

    // Every read of the card's database is given a copy of `sink` (may be null), called on the
    // worker thread.
    void setDatabaseSink(const iTunesDB::DatabaseReadSink *sink) { databaseSink_ = sink; }

    // Whether one of the reading commands is running.
    bool running() const { return bool(job_); }
    // Whether the last reading command read all it was to read: false after a database that
    // could not be read at all, a card that went away or Abort. A database that could not be
    // read whole is warned about and read as far as it goes, which counts as read.
    bool completed() const { return completed_; }

    // The reading commands return at once: false when the command did not start (the floppy
    // check refused the drive, the card cannot be reached, or a command is already running),
    // true when it runs; finished() follows when its result is in the store. `ticket`, the
    // caller's place in the run gate, is kept until then.
    //
    // "Scan mobile...": reset, the card's database (when present and wanted), the dead links,
    // the files on the card not yet listed (when wanted).
    bool ScanMobile(QChar drive, const Options &options, RunGate::Ticket ticket = {});
    // "Read iTunesDB": reset, the card's database, the dead links; then opens Playlists.
    bool ReadDatabase(QChar drive, RunGate::Ticket ticket = {});
    // "Scan mobile for files": adds the card's music files that the tracklist does not hold yet,
    // from \iTunes\ and \mobile\ with their sub-folders and from the card's root folder. New rows
    // go into All Music only. A refused drive still completes All Music (at once, no worker).
    bool ScanForFiles(QChar drive, const IntakeSettings &intake, RunGate::Ticket ticket = {});
    // The Log panel's "Abort": the search for files stops after the file in hand; what was read
    // and found until then goes into the store, and the log says how far it got.
    void Abort();
    // Blocks until the running command has ended and its result is in the store (its log lines
    // delivered, finished() emitted); no other event is handled meanwhile. For plain code without
    // a window and for tests; returns at once when none runs.
    void waitForFinished();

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

signals:
    // The window's steps of "Reset program", just before the store is emptied.
    void windowReset();
    // A reading command has ended and its result is in the store.
    void finished();

private:
    struct Job;
    enum class Command { Scan, Read, Files };

    bool refused(QChar drive);
    bool start(Command command, QChar drive, const Options &options, RunGate::Ticket ticket);
    // Runs on the worker thread.
    static void Work(Job &job);
    // Back on this thread: the result into the store, then the window's steps.
    void finish();
    static void FinishFileScan(TrackStore &store);

    TrackStore &store_;
    Ui &ui_;
    const iTunesDB::DatabaseReadSink *databaseSink_ = nullptr;
    std::shared_ptr<Job> job_;
    bool completed_ = false;
    // The one thread every reading command of this object runs on, for as long as the object
    // lives. A scan's tables are freed on it too, before the next command starts: the next
    // scan then reuses that memory, where a new thread would often be handed a fresh heap and
    // fault in every page again (a third of a large card's load).
    QThreadPool worker_;
};
