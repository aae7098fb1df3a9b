/*
 * Copies the rows that are neither on the phone nor left to conversion into the card's upload
 * folder. Each pass over a batch of rows first adopts files that are already there with the same
 * size, then checks the source and the card's room and copies each remaining row. Results are
 * reported through rowEdited, fileSettled, logLine and overallStep, and failedFiles_ counts the
 * failures. After a pass, execute asks for rows appended since, and stops asking once the card had
 * to be kept free for the database.
 */
#include "ThreadCopy.h"

#include "i18n/MessageTexts.h"
#include "platform/DriveTable.h"
#include "platform/FileCopy.h"
#include "platform/FilePaths.h"
#include "platform/SystemVolumes.h"

#include <QFileInfo>

WorkerOutcome CopyFileWithProgress(const QString &source, const QString &target, const std::atomic<bool> *cancel,
                                   const CopySink &sink)
{
    // Copying a file onto itself is refused before any path is resolved.
    if (source == target)
        return WorkerOutcome::Failed(QStringLiteral("Copy error"));
    const QString from = HostPath(source);
    const QString to = HostPath(target);
    // An empty host path means the drive letter could not be resolved.
    if (from.isEmpty())
        return WorkerOutcome::Failed(MsgWith(u"drive_unavailable", source));
    if (to.isEmpty())
        return WorkerOutcome::Failed(MsgWith(u"drive_unavailable", target));
    FileCopy::Options options;
    options.cancel = cancel;
    options.progress = sink.progress;
    options.check = sink.check;
    options.medium = FullDrive::Medium::Card;
    const WorkerOutcome outcome = FileCopy::Copy(from, to, options);
    // Only a successful copy is logged here. The caller reports failures.
    if (outcome.done() && sink.log)
        sink.log(target + Msg(u" was successfully copied"));
    return outcome;
}

QString PresentOnCard(const UploadJob &job, const UploadRow &row)
{
    // A file's own name the card refuses was placed under the name the card takes.
    const QString own = job.cardName(FilePaths::FileNamePart(row.fileName));
    const QFileInfo source(HostPath(row.fileName));
    const QFileInfo there(HostPath(job.uploadFolder() + own));
    // Only existence and equal size are compared, not content. An empty result means "not
    // present".
    return source.isFile() && there.isFile() && there.size() == source.size() ? own : QString();
}

ThreadCopy::~ThreadCopy()
{
    // The worker is cancelled and joined before its members go.
    cancel();
    wait();
}

WorkerOutcome ThreadCopy::execute(const UploadJob &job)
{
    emit fileProgress(0);
    // The job's rows, then the rows appended to the tracklist while they were copied, until
    // none are appended any more; once the card has no room left, no further rows.
    bool full = false;
    std::vector<UploadRow> rows = job.rows;
    do {
        const WorkerOutcome outcome = copyRows(job, rows, &full);
        if (!outcome.done())
            return outcome;
        // A full card ends the run after this pass; no appended rows are fetched.
        rows = full ? std::vector<UploadRow>() : moreRows(job);
    } while (!rows.empty());
    if (cancelFlag())
        return WorkerOutcome::Aborted();
    emit fileProgress(100);
    return WorkerOutcome::Done();
}

WorkerOutcome ThreadCopy::copyRows(const UploadJob &job, const std::vector<UploadRow> &rows, bool *full)
{
    // Indexed like rows: true where the row was adopted from the card and needs no copy.
    const std::vector<bool> present = takeFilesAlreadyThere(job, rows);
    for (size_t i = 0; i < rows.size(); ++i) {
        const UploadRow &row = rows[i];
        if (job.onPhone(row) || job.leftToConversion(row) || present[i])
            continue;
        if (cancelFlag())
            return WorkerOutcome::Aborted();
        const QFileInfo source(HostPath(row.fileName));
        if (!source.isFile()) {
            emit logLine(MsgWith(u"source_missing", row.fileName));
            settled(FileFate::Action::Failed, row, {}, 0, MsgWith(u"source_missing", row.fileName));
            ++failedFiles_;
            emit overallStep(0, 100);
            continue;
        }
        // Each copy asks for room with the source size, so a lost card ends the run and a
        // too-large file skips only itself.
        switch (roomFor(job, source.size())) {
        case Room::CardLost:
            return WorkerOutcome::Failed(MsgWith(u"card_lost_update", QString(job.settings.phoneDrive)));
        case Room::FileTooLarge:
            skipTooLarge(row, source.size());
            continue;
        case Room::KeptForDatabase:
            *full = true;
            keepRoomForDatabase(job, rows, present, i);
            return WorkerOutcome::Done();
        case Room::Enough:
            break;
        }
        const WorkerOutcome outcome = copyRow(job, row, source.size());
        if (!outcome.done())
            return outcome;
    }
    return WorkerOutcome::Done();
}

std::vector<bool> ThreadCopy::takeFilesAlreadyThere(const UploadJob &job, const std::vector<UploadRow> &rows)
{
    std::vector<bool> present(rows.size(), false);
    for (size_t i = 0; i < rows.size(); ++i) {
        const UploadRow &row = rows[i];
        // Rows skipped here stay not present. After a cancel, copyRows returns Aborted before
        // copying any of them.
        if (job.onPhone(row) || cancelFlag() || job.leftToConversion(row))
            continue;
        // The run may have found it there when it started (UploadJob::assignName).
        QString own;
        // A name assigned at the start is trusted as is: the file counts as present only if the
        // run found it there then, and the card is not checked again.
        if (!row.assignedName.isEmpty()) {
            if (row.alreadyThere)
                own = row.assignedName;
        } else {
            own = PresentOnCard(job, row);
            // If another row already holds the name, this row is copied normally instead of
            // adopting the file.
            if (!own.isEmpty() && !job.names->take(own))
                own.clear();
        }
        if (!own.isEmpty()) {
            present[i] = true;
            RowEdit edit;
            edit.id = row.id;
            edit.fileName = job.uploadFolder() + own;
            emit rowEdited(edit);
            emit logLine(MsgWith(u"No sense to copy %s. Same file already exists.", own));
            settled(FileFate::Action::Present, row, edit.fileName, QFileInfo(HostPath(edit.fileName)).size());
        } else {
            // Adds one file's share to the overall total. Adopted files add neither to the total
            // nor to the progress made.
            emit overallStep(100, 0);
        }
    }
    return present;
}

ThreadCopy::Room ThreadCopy::roomFor(const UploadJob &job, qint64 bytes) const
{
    const QChar drive = job.settings.phoneDrive;
    const qint64 free = space_ ? space_(drive) : DriveFreeBytes(drive);
    // An unknown free space on a reachable drive is not treated as full; the copy goes ahead as
    // Enough.
    if (free < 0 && !DriveIsReachable(drive))
        return Room::CardLost;
    // With CheckFreeSpace off, a file larger than the free space is not skipped here but falls
    // through to the database check below.
    if (job.settings.checkFreeSpace && free >= 0 && free < bytes)
        return Room::FileTooLarge;
    // For example, 10 MB free, a 9 MB file and 2 MB reserved leave 1 MB, which is under the
    // reserve, so the file stays on the computer.
    if (free >= 0 && free - bytes < reserved_)
        return Room::KeptForDatabase;
    return Room::Enough;
}

void ThreadCopy::skipTooLarge(const UploadRow &row, qint64 bytes)
{
    const QString sourceName = FilePaths::FileNamePart(row.fileName);
    emit logLine(MsgWith(u"skeeping_file", sourceName));
    settled(FileFate::Action::Skipped, row, {}, bytes, MsgWith(u"skeeping_file", sourceName));
    RowEdit edit;
    // The skipped row is moved to the deleted rows.
    edit.kind = RowEdit::Kind::MoveToDeleted;
    edit.id = row.id;
    emit rowEdited(edit);
    emit overallStep(0, 100);
}

void ThreadCopy::keepRoomForDatabase(const UploadJob &job, const std::vector<UploadRow> &rows,
                                     const std::vector<bool> &present, size_t first)
{
    // The reserve is shown in KiB, rounded up: 1,500 bytes shows as 2.
    const QString why = MsgWith(u"room_for_database", QString::number((reserved_ + 1023) / 1024));
    emit logLine(why);
    // The whole stop counts as one failure, however many rows it leaves on the computer.
    ++failedFiles_;
    // This file and every later one of the pass stay on the computer.
    for (size_t k = first; k < rows.size(); ++k) {
        // Uses the same filter as copyRows, so only rows that this pass would have copied are
        // settled as failed.
        if (!job.onPhone(rows[k]) && !job.leftToConversion(rows[k]) && !present[k])
            settled(FileFate::Action::Failed, rows[k], {}, QFileInfo(HostPath(rows[k].fileName)).size(), why);
    }
}

WorkerOutcome ThreadCopy::copyRow(const UploadJob &job, const UploadRow &row, qint64 bytes)
{
    const QString sourceName = FilePaths::FileNamePart(row.fileName);
    const Placement placed = place(job, row.fileName, job.wantedName(row), row.assignedName,
                                   MsgWith(u"Copying file: %s", sourceName), {}, true);
    if (!placed.outcome.done()) {
        // An abort or a lost card ends the run. Any other failure is logged, counted and skipped,
        // and the pass goes on.
        if (placed.outcome.aborted() || placed.cardLost)
            return placed.outcome;
        emit logLine(MsgWith(u"copy_failed", {sourceName, placed.outcome.reason()}));
        settled(FileFate::Action::Failed, row, {}, bytes, placed.outcome.reason());
        ++failedFiles_;
        emit overallStep(0, 100);
        return WorkerOutcome::Done();
    }
    RowEdit edit;
    edit.id = row.id;
    edit.fileName = placed.destination;
    emit rowEdited(edit);
    settled(FileFate::Action::Copied, row, edit.fileName, bytes);
    emit overallStep(0, 100);
    return WorkerOutcome::Done();
}

// Every fate of this worker is reported through this one signal.
void ThreadCopy::settled(FileFate::Action action, const UploadRow &row, const QString &cardPath, qint64 bytes,
                         const QString &reason)
{
    emit fileSettled(FileFate{action, row.fileName, cardPath, bytes, reason});
}
