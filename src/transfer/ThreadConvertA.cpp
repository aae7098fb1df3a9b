#include "ThreadConvertA.h"

#include "converter/ConversionSteps.h"
#include "converter/ConvertedFileCheck.h"
#include "i18n/MessageTexts.h"
#include "platform/DriveTable.h"
#include "platform/FileCopy.h"
#include "platform/FilePaths.h"
#include "platform/SystemVolumes.h"

#include <QFileInfo>

ThreadConvertA::~ThreadConvertA()
{
    cancel();
    wait();
}

WorkerOutcome ThreadConvertA::execute(const UploadJob &job)
{
    ConversionSink sink;
    sink.log = [this](const QString &line) { emit logLine(line); };
    sink.encoderProgress = [this](int percent) { emit fileProgress(percent); };
    ConversionSteps steps(job.settings.encoder, job.settings.programs, cancelFlag(), sink);

    emit fileProgress(0);
    // The job's rows, then the rows appended to the tracklist while they were converted, until
    // none are appended any more.
    std::vector<UploadRow> rows = job.rows;
    do {
        const WorkerOutcome outcome = convertRows(steps, job, rows);
        if (!outcome.done())
            return outcome;
        rows = moreRows(job);
    } while (!rows.empty());
    if (cancelFlag())
        return WorkerOutcome::Aborted();
    emit fileProgress(100);
    return WorkerOutcome::Done();
}

WorkerOutcome ThreadConvertA::convertRows(ConversionSteps &steps, const UploadJob &job,
                                          const std::vector<UploadRow> &rows)
{
    const bool aac = steps.target() == EncoderSettings::Format::Aac;
    int toConvert = 0;
    for (const UploadRow &row : rows)
        toConvert += job.leftToConversion(row) ? 1 : 0;
    if (cancelFlag())
        return WorkerOutcome::Aborted();
    emit overallStep(100 * toConvert, 0);

    for (const UploadRow &row : rows) {
        if (!job.leftToConversion(row))
            continue;
        if (cancelFlag())
            return WorkerOutcome::Aborted();
        const QString sourceName = FilePaths::FileNamePart(row.fileName);
        if (!DriveIsReachable(job.settings.phoneDrive))
            return WorkerOutcome::Failed(MsgWith(u"card_lost_update", QString(job.settings.phoneDrive)));
        if (!QFileInfo(HostPath(row.fileName)).isFile()) {
            emit logLine(MsgWith(u"source_missing", row.fileName));
            emit fileSettled(
                FileFate{FileFate::Action::Failed, row.fileName, {}, 0, MsgWith(u"source_missing", row.fileName)});
            ++failedFiles_;
            emit overallStep(0, 100);
            continue;
        }

        ConversionSource source;
        source.path = row.fileName;
        source.tags = {row.artist, row.title, row.album};
        source.playSeconds = std::max(0, TimeToSeconds(row.time));
        source.size = row.size.toLongLong();
        // The new file must play as long as the source does before it may reach the card.
        const std::optional<qint64> sourceMilliseconds =
            SourcePlayMilliseconds(row.fileName, row.time, job.settings.aacInfo);
        const WorkerOutcome converted = steps.Convert(source);
        if (converted.aborted())
            return converted;
        if (converted.failed()) {
            ConversionSteps::RemoveWorkFiles();
            emit logLine(MsgWith(u"convert_failed", {sourceName, converted.reason()}));
            emit fileSettled(FileFate{FileFate::Action::Failed, row.fileName, {}, source.size, converted.reason()});
            ++failedFiles_;
            emit overallStep(0, 100);
            continue;
        }

        const QString asked = FilePaths::ChangeExtension(job.wantedName(row), steps.TargetExtension());
        // The copy on the card is checked before it takes its name; an AAC file's play time comes
        // from that check.
        qint64 seconds = 0;
        const auto check = [&](const QString &temporary) {
            return CheckConvertedFile(temporary, aac, sourceMilliseconds, job.settings.aacInfo, &seconds);
        };
        const QString copying = aac ? QString() : MsgWith(u"Copying file: %s", sourceName);
        const Placement placed = place(job, steps.WorkOutput(), asked, copying, check, false);
        ConversionSteps::RemoveWorkFiles();
        if (!placed.outcome.done()) {
            if (placed.outcome.aborted() || placed.cardLost)
                return placed.outcome;
            emit logLine(MsgWith(u"convert_failed", {sourceName, placed.outcome.reason()}));
            emit fileSettled(
                FileFate{FileFate::Action::Failed, row.fileName, {}, source.size, placed.outcome.reason()});
            ++failedFiles_;
            emit overallStep(0, 100);
            continue;
        }

        const RowEdit edit = steps.ConvertedEdit(row.id, placed.destination, seconds);
        emit rowEdited(edit);
        emit fileSettled(
            FileFate{FileFate::Action::Converted, row.fileName, placed.destination, edit.size.toLongLong(), {}});
        emit logLine(MsgWith(u"%s was converted", placed.name));
        emit overallStep(0, 100);
    }
    return WorkerOutcome::Done();
}
