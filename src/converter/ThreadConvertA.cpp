/*
 * Runs the update run's conversion on a worker thread. For each row left to conversion,
 * ConversionSteps converts the source into a work file, and for AAC the play time is read from
 * that work file. The work file is then copied under a claimed card name into the upload folder,
 * and a row edit is emitted. overallStep first announces 100 per file, and each converted or
 * failed file then reports 100 done. A failure in one file is logged and counted in failedFiles_,
 * while a cancel or a lost card ends the whole run.
 */
#include "ThreadConvertA.h"

#include "ConversionSteps.h"
#include "intake/AacTrack.h"
#include "i18n/MessageTexts.h"
#include "platform/DriveTable.h"
#include "platform/FileCopy.h"
#include "platform/FilePaths.h"
#include "platform/SystemVolumes.h"

#include <QFileInfo>

ThreadConvertA::~ThreadConvertA()
{
    // Cancel comes before wait so that destruction does not block until the whole run has
    // finished.
    cancel();
    wait();
}

WorkerOutcome ThreadConvertA::execute(const UploadJob &job)
{
    ConversionSink sink;
    sink.log = [this](const QString &line) { emit logLine(line); };
    sink.encoderProgress = [this](int percent) { emit fileProgress(percent); };
    ConversionSteps steps(job.encoder, job.programs, cancelFlag(), sink);
    const bool aac = steps.target() == EncoderSettings::Format::Aac;

    emit fileProgress(0);
    int toConvert = 0;
    // The files are counted before the loop so that the total can be announced before any work
    // starts.
    for (const UploadRow &row : job.rows)
        toConvert += job.leftToConversion(row) ? 1 : 0;
    if (cancelFlag())
        return WorkerOutcome::Aborted();
    emit overallStep(100 * toConvert, 0);

    for (const UploadRow &row : job.rows) {
        if (!job.leftToConversion(row))
            continue;
        if (cancelFlag())
            return WorkerOutcome::Aborted();
        const QString sourceName = FilePaths::FileNamePart(row.fileName);
        // The card is checked for each file, so a removed card ends the run instead of failing
        // every remaining file one by one.
        if (!DriveIsReachable(job.phoneDrive))
            return WorkerOutcome::Failed(MsgWith(u"card_lost_update", QString(job.phoneDrive)));
        if (!QFileInfo(HostPath(row.fileName)).isFile()) {
            emit logLine(MsgWith(u"source_missing", row.fileName));
            ++failedFiles_;
            emit overallStep(0, 100);
            continue;
        }

        ConversionSource source;
        source.path = row.fileName;
        source.tags = {row.artist, row.title, row.album};
        // A row time that cannot be read, which comes out negative, becomes 0.
        source.playSeconds = std::max(0, TimeToSeconds(row.time));
        source.size = row.size.toLongLong();
        WorkerOutcome converted = steps.Convert(source);
        if (converted.aborted())
            return converted;

        qint64 seconds = 0;
        if (converted.done() && aac) {
            // The play time of the new file, from the work file before it is placed; a failure
            // is told without the work file's name, which the user never sees.
            AacReadFailure failure;
            // The play time is read here because the work files are removed right after the copy.
            const std::optional<AacInfo> info = ReadAacInfo(kWorkM4a, job.aacInfo, &failure);
            if (info)
                seconds = info->seconds;
            else
                converted = WorkerOutcome::Failed(MsgWith(u"convert_output_unreadable", failure.reason));
        }
        if (converted.failed()) {
            ConversionSteps::RemoveWorkFiles();
            emit logLine(MsgWith(u"convert_failed", {sourceName, converted.reason()}));
            ++failedFiles_;
            emit overallStep(0, 100);
            continue;
        }

        const QString asked = FilePaths::ChangeExtension(job.wantedName(row), steps.TargetExtension());
        const QString wanted = job.cardName(asked);
        if (wanted != asked)
            emit logLine(MsgWith(u"name_for_card", {asked, wanted}));
        const QString name = job.names->claim(wanted);
        // Letter case is ignored in this comparison, so a claimed name that differs only in case
        // is not logged as taken.
        if (name.compare(wanted, Qt::CaseInsensitive) != 0)
            emit logLine(MsgWith(u"name_taken", {wanted, name}));
        const QString destination = job.uploadFolder + name;
        if (!aac)
            emit logLine(MsgWith(u"Copying file: %s", sourceName));
        FileCopy::Options options;
        options.cancel = &cancelFlag();
        options.progress = [this](int percent) { emit fileProgress(percent); };
        const WorkerOutcome placed = FileCopy::Copy(HostPath(steps.WorkOutput()), HostPath(destination), options);
        // The work files are removed whether the copy succeeded or not.
        ConversionSteps::RemoveWorkFiles();
        if (!placed.done()) {
            // The claimed name is released so that a later file can claim it.
            job.names->release(name);
            if (placed.aborted())
                return placed;
            // A failed copy checks the card first, so a lost card ends the run rather than
            // counting as a failure of this one file.
            if (!DriveIsReachable(job.phoneDrive))
                return WorkerOutcome::Failed(MsgWith(u"card_lost_update", QString(job.phoneDrive)));
            emit logLine(MsgWith(u"convert_failed", {sourceName, placed.reason()}));
            ++failedFiles_;
            emit overallStep(0, 100);
            continue;
        }

        // seconds stays 0 for MP3, because only the AAC output's play time is read.
        emit rowEdited(steps.ConvertedEdit(row.id, destination, seconds));
        emit logLine(MsgWith(u"%s was converted", name));
        emit overallStep(0, 100);
    }
    emit fileProgress(100);
    return WorkerOutcome::Done();
}
