#include "ThreadConvertA.h"

#include "converter/ConversionPool.h"
#include "converter/ConversionSteps.h"
#include "converter/ConvertedFileCheck.h"
#include "i18n/MessageTexts.h"
#include "platform/DriveTable.h"
#include "platform/FileCopy.h"
#include "platform/FilePaths.h"
#include "platform/SystemVolumes.h"

#include <QFileInfo>

#include <mutex>
#include <optional>

ThreadConvertA::~ThreadConvertA()
{
    cancel();
    wait();
}

WorkerOutcome ThreadConvertA::execute(const UploadJob &job)
{
    emit fileProgress(0);
    // The job's rows, then the rows appended to the tracklist while they were converted, until
    // none are appended any more.
    std::vector<UploadRow> rows = job.rows;
    do {
        const WorkerOutcome outcome = convertRows(job, rows);
        if (!outcome.done())
            return outcome;
        rows = moreRows(job);
    } while (!rows.empty());
    if (cancelFlag())
        return WorkerOutcome::Aborted();
    emit fileProgress(100);
    return WorkerOutcome::Done();
}

WorkerOutcome ThreadConvertA::convertRows(const UploadJob &job, const std::vector<UploadRow> &rows)
{
    std::vector<Planned> planned;
    for (const UploadRow &row : rows) {
        if (job.leftToConversion(row))
            planned.push_back({&row, {}, {}});
    }
    if (cancelFlag())
        return WorkerOutcome::Aborted();
    emit overallStep(100 * int(planned.size()), 0);

    // The names, in row order, before any file is converted, where the run did not claim them
    // at its start. A row whose source is gone claims none; its job says so.
    for (Planned &p : planned) {
        p.asked = job.askedName(*p.row);
        p.name = p.row->assignedName;
        if (p.name.isEmpty() && QFileInfo(HostPath(p.row->fileName)).isFile())
            p.name = job.names->claim(job.cardName(p.asked));
    }

    ConversionPool pool(ConversionPool::Width(job.settings.parallelConversions), cancelFlag());
    LeastProgress bar([this](int percent) { emit fileProgress(percent); });
    std::atomic<int> failed{0};
    std::mutex stopMutex;
    std::optional<WorkerOutcome> stop; // the fault that ended the run
    pool.run(int(planned.size()), [&](int n, ConversionPool::Slot &slot) {
        const WorkerOutcome outcome = convertRow(job, planned[size_t(n)], slot, bar, n, failed);
        if (outcome.failed()) {
            const std::lock_guard lock(stopMutex);
            if (!stop)
                stop = outcome;
            pool.stop();
        }
    });
    failedFiles_ += failed;
    if (cancelFlag())
        return WorkerOutcome::Aborted();
    if (stop)
        return *stop;
    return WorkerOutcome::Done();
}

WorkerOutcome ThreadConvertA::convertRow(const UploadJob &job, const Planned &planned, ConversionPool::Slot &slot,
                                         LeastProgress &bar, int jobNumber, std::atomic<int> &failed)
{
    const UploadRow &row = *planned.row;
    const QString sourceName = FilePaths::FileNamePart(row.fileName);
    auto fileFailed = [&](const QString &line, qint64 bytes, const QString &reason) {
        emit logLine(line);
        emit fileSettled(FileFate{FileFate::Action::Failed, row.fileName, {}, bytes, reason});
        ++failed;
        emit overallStep(0, 100);
        return WorkerOutcome::Done();
    };
    if (!DriveIsReachable(job.settings.phoneDrive))
        return WorkerOutcome::Failed(MsgWith(u"card_lost_update", QString(job.settings.phoneDrive)));
    if (planned.name.isEmpty() || !QFileInfo(HostPath(row.fileName)).isFile()) {
        const QString missing = MsgWith(u"source_missing", row.fileName);
        return fileFailed(missing, 0, missing);
    }

    const LeastProgress::Running onBar(bar, jobNumber);

    ConversionSink sink;
    sink.log = [this](const QString &line) { emit logLine(line); };
    sink.encoderProgress = [&bar, jobNumber](int percent) { bar.progress(jobNumber, percent); };
    ConversionSteps steps(job.settings.encoder, job.settings.programs, cancelFlag(), sink);
    const bool aac = steps.target() == EncoderSettings::Format::Aac;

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
        return fileFailed(MsgWith(u"convert_failed", {sourceName, converted.reason()}), source.size,
                          converted.reason());
    }
    // The encoder is done: the next conversion may start while this file goes to the card.
    ConversionSteps::RemoveDecodedFile();
    slot.release();

    // The copy on the card is checked before it takes its name; an AAC file's play time comes
    // from that check. The name stays claimed when the file fails: no other file of this run
    // takes the name of a failed one.
    qint64 seconds = 0;
    const auto check = [&](const QString &temporary) {
        return CheckConvertedFile(temporary, aac, sourceMilliseconds, job.settings.aacInfo, &seconds);
    };
    const QString copying = aac ? QString() : MsgWith(u"Copying file: %s", sourceName);
    const Placement placed = place(job, steps.WorkOutput(), planned.asked, planned.name, copying, check, false,
                                   [&bar, jobNumber](int percent) { bar.progress(jobNumber, percent); });
    ConversionSteps::RemoveWorkFiles();
    if (!placed.outcome.done()) {
        if (placed.outcome.aborted() || placed.cardLost)
            return placed.outcome;
        return fileFailed(MsgWith(u"convert_failed", {sourceName, placed.outcome.reason()}), source.size,
                          placed.outcome.reason());
    }

    const RowEdit edit = steps.ConvertedEdit(row.id, placed.destination, seconds);
    emit rowEdited(edit);
    emit fileSettled(
        FileFate{FileFate::Action::Converted, row.fileName, placed.destination, edit.size.toLongLong(), {}});
    emit logLine(MsgWith(u"%s was converted", placed.name));
    emit overallStep(0, 100);
    return WorkerOutcome::Done();
}
