#include "ThreadConvertNow.h"

#include "ConversionPool.h"
#include "ConversionSteps.h"
#include "ConvertedFileCheck.h"
#include "i18n/MessageTexts.h"
#include "platform/DriveTable.h"
#include "platform/FileCopy.h"
#include "platform/FilePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// `name` in `folder` (program paths): a drive path goes on with a backslash, a host path with "/".
QString InFolder(const QString &folder, const QString &name)
{
    if (!folder.isEmpty() && FilePaths::IsSeparator(folder.back()))
        return folder + name;
    return folder + (FilePaths::IsDrivePath(folder) ? u'\\' : u'/') + name;
}

// The key under which a run claims a destination: letter case ignored, as a card's file system
// ignores it.
QString ClaimKey(const QString &destination)
{
    return HostPath(destination).toCaseFolded();
}

// `destination`, or the first of "name (2).ext", "name (3).ext", ... beside it that no file has
// and no other file of the run is given, each within the folder's name rules.
QString FreeDestination(const QString &destination, const CardNames::Rules &rules, const QSet<QString> &claimed)
{
    const QString folder = FilePaths::FolderPart(destination);
    const QString name = FilePaths::FileNamePart(destination);
    auto taken = [&claimed](const QString &candidate) {
        return QFileInfo::exists(HostPath(candidate)) || claimed.contains(ClaimKey(candidate));
    };
    QString candidate = destination;
    for (int n = 2; taken(candidate); ++n)
        candidate = folder + CardNames::Numbered(name, n, rules);
    return candidate;
}

} // namespace

ThreadConvertNow::~ThreadConvertNow()
{
    cancel();
    wait();
}

bool ThreadConvertNow::start(ConvertSelectedJob job)
{
    return launch([this, job = std::move(job)] { return execute(job); });
}

WorkerOutcome ThreadConvertNow::execute(const ConvertSelectedJob &job)
{
    const ConvertSelectedSettings &settings = job.settings;
    if (!settings.replaceSource) {
        // Every missing parent is created too.
        const QString folder = HostPath(settings.destinationFolder);
        if (settings.destinationFolder.trimmed().isEmpty() || folder.isEmpty() || !QDir().mkpath(folder))
            return WorkerOutcome::Failed(MsgWith(u"destination_not_created", settings.destinationFolder));
        destinationRules_ = CardNames::RulesOf(folder, false);
    }

    const ConversionSteps plan(settings.encoder, settings.programs, cancelFlag(), {});
    ConversionPool pool(ConversionPool::Width(settings.parallelConversions), cancelFlag());

    // The decoded files of the jobs that run at once must fit in the work folder.
    std::vector<qint64> wavBytes;
    for (const SelectedRow &row : job.rows) {
        if (ConversionSteps::Decodes(row.fileName, plan.target()))
            wavBytes.push_back(WorkSpace::DecodedWavBytes(std::max(0, TimeToSeconds(row.time)),
                                                          QFileInfo(HostPath(row.fileName)).size()));
    }
    const QString shortage =
        WorkSpace::Shortage(WorkSpace::BytesAtOnce(wavBytes, pool.width()), WorkSpace::FreeBytes());
    if (!shortage.isEmpty())
        return WorkerOutcome::Failed(shortage);

    // The destinations, in row order, before any file is converted.
    QSet<QString> claimed;
    std::vector<Destination> destinations;
    destinations.reserve(job.rows.size());
    for (const SelectedRow &row : job.rows)
        destinations.push_back(destinationOf(job, row, plan.TargetExtension(), claimed));

    LeastProgress bar([this](int percent) { emit fileProgress(percent); });
    std::atomic<int> failed{0};
    std::vector<std::atomic<FileResult>> results(job.rows.size());
    for (auto &result : results)
        result = FileResult::NotStarted;
    pool.run(int(job.rows.size()), [&](int n, ConversionPool::Slot &slot) {
        const size_t i = size_t(n);
        results[i] = convertOne(job, job.rows[i], destinations[i], slot, bar, n, failed);
    });
    failedFiles_ += failed;

    // After Abort the log names every file that was stopped or never started: with conversions
    // side by side, files after a stopped one may have been converted already (and were logged).
    QStringList left;
    for (size_t i = 0; i < results.size(); ++i) {
        if (results[i] == FileResult::Aborted || results[i] == FileResult::NotStarted)
            left << FilePaths::FileNamePart(job.rows[i].fileName);
    }
    if (left.isEmpty())
        return WorkerOutcome::Done();
    emit logLine(
        MsgCount(u"convert_aborted_left", left.size(), {QString::number(left.size()), left.join(QLatin1String(", "))}));
    return WorkerOutcome::Aborted();
}

ThreadConvertNow::Destination ThreadConvertNow::destinationOf(const ConvertSelectedJob &job, const SelectedRow &row,
                                                              const QString &extension, QSet<QString> &claimed) const
{
    const ConvertSelectedSettings &settings = job.settings;
    const QString sourceName = FilePaths::FileNamePart(row.fileName);
    const QString sourceHost = HostPath(row.fileName);
    Destination d;
    if (sourceHost.isEmpty() || !QFileInfo(sourceHost).isFile())
        return d; // its job reports the missing source

    // In place of the source (with the target's extension), or into the destination folder under
    // the source's name. Only the source itself is ever replaced.
    d.path = FilePaths::ChangeExtension(row.fileName, extension);
    if (!settings.replaceSource) {
        const QString asked = FilePaths::ChangeExtension(sourceName, extension);
        const QString name = CardNames::CardName(asked, destinationRules_);
        if (name != asked)
            d.asked = asked;
        d.path = InFolder(settings.destinationFolder, name);
    }
    d.overSource = settings.replaceSource && FileCopy::SameFile(HostPath(d.path), sourceHost);
    if (!d.overSource && (QFileInfo::exists(HostPath(d.path)) || claimed.contains(ClaimKey(d.path)))) {
        d.taken = FilePaths::FileNamePart(d.path);
        d.path = FreeDestination(d.path, settings.replaceSource ? CardNames::Rules{} : destinationRules_, claimed);
    }
    claimed.insert(ClaimKey(d.path));
    return d;
}

ThreadConvertNow::FileResult ThreadConvertNow::convertOne(const ConvertSelectedJob &job, const SelectedRow &row,
                                                          const Destination &destination, ConversionPool::Slot &slot,
                                                          LeastProgress &bar, int jobNumber, std::atomic<int> &failed)
{
    const ConvertSelectedSettings &settings = job.settings;
    const QString sourceName = FilePaths::FileNamePart(row.fileName);
    const QString sourceHost = HostPath(row.fileName);
    auto fail = [&](const QString &reason) {
        emit logLine(MsgWith(u"convert_failed_kept", {sourceName, reason}));
        ++failed;
        return FileResult::Failed;
    };
    if (destination.path.isEmpty() || sourceHost.isEmpty() || !QFileInfo(sourceHost).isFile()) {
        emit logLine(MsgWith(u"source_missing", row.fileName));
        ++failed;
        return FileResult::Failed;
    }

    const LeastProgress::Running onBar(bar, jobNumber);

    // Decode and encode into the work file.
    ConversionSink sink;
    sink.log = [this](const QString &line) { emit logLine(line); };
    sink.encoderProgress = [&bar, jobNumber](int percent) { bar.progress(jobNumber, percent); };
    ConversionSteps steps(settings.encoder, settings.programs, cancelFlag(), sink);
    ConversionSource source;
    source.path = row.fileName;
    source.tags = {row.artist, row.title, row.album};
    source.playSeconds = std::max(0, TimeToSeconds(row.time));
    source.size = QFileInfo(sourceHost).size();
    // The new file must play as long as the source does, before it may take the source's place.
    const std::optional<qint64> sourceMilliseconds = SourcePlayMilliseconds(row.fileName, row.time, settings.aacInfo);
    const WorkerOutcome converted = steps.Convert(source);
    if (converted.aborted())
        return FileResult::Aborted;
    if (converted.failed())
        return fail(converted.reason());
    // The encoder is done: the next conversion may start while this file takes its place.
    ConversionSteps::RemoveDecodedFile();
    slot.release();

    const bool aac = steps.target() == EncoderSettings::Format::Aac;
    const QString name = FilePaths::FileNamePart(destination.path);
    if (!destination.asked.isEmpty()) {
        const QString inFolder = destination.taken.isEmpty() ? name : destination.taken;
        emit logLine(MsgWith(u"convert_name_for_folder", {destination.asked, inFolder}));
    }
    if (!destination.taken.isEmpty())
        emit logLine(MsgWith(u"convert_name_taken", {destination.taken, name}));
    const QString destinationHost = HostPath(destination.path);

    // The new file goes to a temporary name beside its destination, is checked there, and only
    // then takes its name; until that moment the source is untouched.
    qint64 seconds = 0;
    FileCopy::Options options;
    options.cancel = &cancelFlag();
    options.replaceTarget = destination.overSource;
    // A destination in drive form other than the work drive is on the phone's card.
    if (FilePaths::IsDrivePath(destination.path) && !FilePaths::IsOnDrive(destination.path, QLatin1Char('C')))
        options.medium = FullDrive::Medium::Card;
    options.check = [&](const QString &temporary) {
        return CheckConvertedFile(temporary, aac, sourceMilliseconds, settings.aacInfo, &seconds);
    };
    const WorkerOutcome placed = FileCopy::Copy(HostPath(steps.WorkOutput()), destinationHost, options);
    ConversionSteps::RemoveWorkFiles();
    if (placed.aborted())
        return FileResult::Aborted;
    if (placed.failed())
        return fail(placed.reason());

    // A source under another extension goes only now that its replacement is in place.
    if (settings.replaceSource && !destination.overSource && !QFile::remove(sourceHost))
        emit logLine(MsgWith(u"source_not_removed", {sourceName, name}));

    emit rowEdited(steps.ConvertedEdit(row.id, destination.path, seconds));
    emit logLine(MsgWith(u"%s was converted", name));
    return FileResult::Converted;
}
