#pragma once

#include "platform/SystemVolumes.h"
#include "transfer/UploadWorker.h"

#include <functional>

// What CopyFileWithProgress reports; any member may be empty.
struct CopySink
{
    std::function<void(const QString &line)> log;
    std::function<void(int percent)> progress;
    // Checks the complete temporary copy before it takes its name (FileCopy::Options::check).
    std::function<QString(const QString &temporary)> check;
};

// Copies one file (program paths) in blocks of 131072 bytes through a temporary name beside the
// target (FileCopy::Copy), with the percentage copied going to `sink.progress`. Done: logs the
// target path followed by " was successfully copied". Aborted or Failed: nothing is left at the
// target and nothing is logged here. Any thread.
WorkerOutcome CopyFileWithProgress(const QString &source, const QString &target, const std::atomic<bool> *cancel,
                                   const CopySink &sink);

// The name under which the file of `row` already lies in the upload folder (its own name as the
// card takes it, with the same size), or empty when it is not there. Takes no name. Any thread.
QString PresentOnCard(const UploadJob &job, const UploadRow &row);

// The copy worker of the update run: every row that is not on the
// phone and not left to conversion is copied into the upload folder under its own name or, with
// Rename on, the rename template's, made free when another row's file or an earlier file of the
// run has it. A file already there under its own name with the same size is not copied again.
// With CheckFreeSpace on, a file larger than the free space moves its row to the deleted list;
// copying stops before the free space would fall below the room kept for the database. Rows
// appended to the tracklist before the worker ends follow (UploadJob::appended).
class ThreadCopy : public UploadWorker
{
public:
    using UploadWorker::UploadWorker;
    ~ThreadCopy() override;

    // Where the free space comes from (DriveFreeBytes unless a test says otherwise).
    void setDriveSpaceSource(DriveSpaceSource source) { space_ = std::move(source); }
    // The bytes the card must keep free for the new database; set before start().
    void setReservedBytes(qint64 bytes) { reserved_ = bytes; }

protected:
    WorkerOutcome execute(const UploadJob &job) override;

private:
    // The counting pass and the copy pass over `rows`; `full` is set when copying stopped to keep
    // the room for the database.
    WorkerOutcome copyRows(const UploadJob &job, const std::vector<UploadRow> &rows, bool *full);
    // The counting pass: files already there under their own name are taken as they are; true
    // for each such row.
    std::vector<bool> takeFilesAlreadyThere(const UploadJob &job, const std::vector<UploadRow> &rows);
    // What the card's free space allows for a file of `bytes`.
    enum class Room { Enough, FileTooLarge, KeptForDatabase, CardLost };
    Room roomFor(const UploadJob &job, qint64 bytes) const;
    // With CheckFreeSpace on: the row moves to the deleted list.
    void skipTooLarge(const UploadRow &row, qint64 bytes);
    // Copying stops: the row at `first` and every later one of the pass stay on the computer.
    void keepRoomForDatabase(const UploadJob &job, const std::vector<UploadRow> &rows, const std::vector<bool> &present,
                             size_t first);
    // Copies one row's file and points the row at it. Not done only when the pass must end
    // (Abort, the card lost); a file that failed alone is logged and counted.
    WorkerOutcome copyRow(const UploadJob &job, const UploadRow &row, qint64 bytes);
    void settled(FileFate::Action action, const UploadRow &row, const QString &cardPath, qint64 bytes,
                 const QString &reason = {});

    DriveSpaceSource space_;
    qint64 reserved_ = 0;
};
