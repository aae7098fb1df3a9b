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
    if (source == target)
        return WorkerOutcome::Failed(QStringLiteral("Copy error"));
    const QString from = HostPath(source);
    const QString to = HostPath(target);
    if (from.isEmpty())
        return WorkerOutcome::Failed(MsgWith(u"drive_unavailable", source));
    if (to.isEmpty())
        return WorkerOutcome::Failed(MsgWith(u"drive_unavailable", target));
    FileCopy::Options options;
    options.cancel = cancel;
    options.progress = sink.progress;
    const WorkerOutcome outcome = FileCopy::Copy(from, to, options);
    if (outcome.done() && sink.log)
        sink.log(target + Msg(u" was successfully copied"));
    return outcome;
}

ThreadCopy::~ThreadCopy()
{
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
        rows = full ? std::vector<UploadRow>() : moreRows(job);
    } while (!rows.empty());
    if (cancelFlag())
        return WorkerOutcome::Aborted();
    emit fileProgress(100);
    return WorkerOutcome::Done();
}

WorkerOutcome ThreadCopy::copyRows(const UploadJob &job, const std::vector<UploadRow> &rows, bool *full)
{
    const DriveSpaceSource freeBytes = space_ ? space_ : DriveSpaceSource(&DriveFreeBytes);
    auto cardLost = [&job] { return WorkerOutcome::Failed(MsgWith(u"card_lost_update", QString(job.phoneDrive))); };

    // Counting pass: files already there under their own name are taken as they are.
    std::vector<bool> present(rows.size(), false);
    for (size_t i = 0; i < rows.size(); ++i) {
        const UploadRow &row = rows[i];
        if (job.onPhone(row) || cancelFlag() || job.leftToConversion(row))
            continue;
        // A file's own name the card refuses was placed under the name the card takes.
        const QString own = job.cardName(FilePaths::FileNamePart(row.fileName));
        const QFileInfo source(HostPath(row.fileName));
        const QFileInfo there(HostPath(job.uploadFolder + own));
        // The run may have found it there when it started (UploadJob::assignNames).
        const bool found = row.assignedName.isEmpty() ? source.isFile() && there.isFile() &&
                                                            there.size() == source.size() && job.names->take(own)
                                                      : row.alreadyThere;
        if (found) {
            present[i] = true;
            RowEdit edit;
            edit.id = row.id;
            edit.fileName = job.uploadFolder + own;
            emit rowEdited(edit);
            emit logLine(MsgWith(u"No sense to copy %s. Same file already exists.", own));
        } else {
            emit overallStep(100, 0);
        }
    }

    // Copy pass.
    for (size_t i = 0; i < rows.size(); ++i) {
        const UploadRow &row = rows[i];
        if (job.onPhone(row) || job.leftToConversion(row) || present[i])
            continue;
        if (cancelFlag())
            return WorkerOutcome::Aborted();
        const QString sourceName = FilePaths::FileNamePart(row.fileName);
        const QFileInfo source(HostPath(row.fileName));
        if (!source.isFile()) {
            emit logLine(MsgWith(u"source_missing", row.fileName));
            ++failedFiles_;
            emit overallStep(0, 100);
            continue;
        }

        const qint64 free = freeBytes(job.phoneDrive);
        if (free < 0 && !DriveIsReachable(job.phoneDrive))
            return cardLost();
        if (job.checkFreeSpace && free >= 0 && free < source.size()) {
            emit logLine(MsgWith(u"skeeping_file", sourceName));
            RowEdit edit;
            edit.kind = RowEdit::Kind::MoveToDeleted;
            edit.id = row.id;
            emit rowEdited(edit);
            emit overallStep(0, 100);
            continue;
        }
        if (free >= 0 && free - source.size() < reserved_) {
            emit logLine(MsgWith(u"room_for_database", QString::number((reserved_ + 1023) / 1024)));
            ++failedFiles_;
            *full = true;
            break;
        }

        const QString asked = job.wantedName(row);
        const QString wanted = job.cardName(asked);
        if (wanted != asked)
            emit logLine(MsgWith(u"name_for_card", {asked, wanted}));
        // The name the run claimed at its start, else one claimed now.
        const QString name = row.assignedName.isEmpty() ? job.names->claim(wanted) : row.assignedName;
        if (name.compare(wanted, Qt::CaseInsensitive) != 0)
            emit logLine(MsgWith(u"name_taken", {wanted, name}));
        emit logLine(MsgWith(u"Copying file: %s", sourceName));
        CopySink sink;
        sink.log = [this](const QString &line) { emit logLine(line); };
        sink.progress = [this](int percent) { emit fileProgress(percent); };
        const WorkerOutcome copied = CopyFileWithProgress(row.fileName, job.uploadFolder + name, &cancelFlag(), sink);
        if (!copied.done()) {
            // A name claimed at the start stays unused: which file gets a name does not depend
            // on which file fails.
            if (row.assignedName.isEmpty())
                job.names->release(name);
            if (copied.aborted())
                return copied;
            if (!DriveIsReachable(job.phoneDrive))
                return cardLost();
            emit logLine(MsgWith(u"copy_failed", {sourceName, copied.reason()}));
            ++failedFiles_;
            emit overallStep(0, 100);
            continue;
        }
        RowEdit edit;
        edit.id = row.id;
        edit.fileName = job.uploadFolder + name;
        emit rowEdited(edit);
        emit overallStep(0, 100);
    }
    return WorkerOutcome::Done();
}
