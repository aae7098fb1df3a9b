#include "ThreadConvertNow.h"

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

// `destination`, or the first of "name (2).ext", "name (3).ext", ... beside it that no file has,
// each within the folder's name rules.
QString FreeDestination(const QString &destination, const CardNames::Rules &rules)
{
    const QString folder = FilePaths::FolderPart(destination);
    const QString name = FilePaths::FileNamePart(destination);
    QString candidate = destination;
    for (int n = 2; QFileInfo::exists(HostPath(candidate)); ++n)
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

    ConversionSink sink;
    sink.log = [this](const QString &line) { emit logLine(line); };
    sink.encoderProgress = [this](int percent) { emit fileProgress(percent); };
    ConversionSteps steps(settings.encoder, settings.programs, cancelFlag(), sink);

    for (const SelectedRow &row : job.rows) {
        if (!cancelFlag() && convertOne(steps, job, row) != FileResult::Aborted)
            continue;
        emit logLine(MsgWith(u"convert_aborted", FilePaths::FileNamePart(row.fileName)));
        return WorkerOutcome::Aborted();
    }
    return WorkerOutcome::Done();
}

ThreadConvertNow::FileResult ThreadConvertNow::convertOne(ConversionSteps &steps, const ConvertSelectedJob &job,
                                                          const SelectedRow &row)
{
    const ConvertSelectedSettings &settings = job.settings;
    const QString sourceName = FilePaths::FileNamePart(row.fileName);
    const QString sourceHost = HostPath(row.fileName);
    auto fail = [&](const QString &reason) {
        emit logLine(MsgWith(u"convert_failed_kept", {sourceName, reason}));
        ++failedFiles_;
        return FileResult::Failed;
    };
    if (sourceHost.isEmpty() || !QFileInfo(sourceHost).isFile()) {
        emit logLine(MsgWith(u"source_missing", row.fileName));
        ++failedFiles_;
        return FileResult::Failed;
    }

    // Decode and encode into the work file.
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

    // Where the new file goes: in place of the source (with the target's extension), or into the
    // destination folder under the source's name. Only the source itself is ever replaced.
    const bool aac = steps.target() == EncoderSettings::Format::Aac;
    const QString extension = steps.TargetExtension();
    QString destination = FilePaths::ChangeExtension(row.fileName, extension);
    if (!settings.replaceSource) {
        const QString asked = FilePaths::ChangeExtension(sourceName, extension);
        const QString name = CardNames::CardName(asked, destinationRules_);
        if (name != asked)
            emit logLine(MsgWith(u"convert_name_for_folder", {asked, name}));
        destination = InFolder(settings.destinationFolder, name);
    }
    const bool overSource = settings.replaceSource && FileCopy::SameFile(HostPath(destination), sourceHost);
    if (!overSource && QFileInfo::exists(HostPath(destination))) {
        const QString wanted = destination;
        destination = FreeDestination(wanted, settings.replaceSource ? CardNames::Rules{} : destinationRules_);
        emit logLine(
            MsgWith(u"convert_name_taken", {FilePaths::FileNamePart(wanted), FilePaths::FileNamePart(destination)}));
    }
    const QString destinationHost = HostPath(destination);

    // The new file goes to a temporary name beside its destination, is checked there, and only
    // then takes its name; until that moment the source is untouched.
    qint64 seconds = 0;
    FileCopy::Options options;
    options.cancel = &cancelFlag();
    options.replaceTarget = overSource;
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
    if (settings.replaceSource && !overSource && !QFile::remove(sourceHost))
        emit logLine(MsgWith(u"source_not_removed", {sourceName, FilePaths::FileNamePart(destination)}));

    emit rowEdited(steps.ConvertedEdit(row.id, destination, seconds));
    emit logLine(MsgWith(u"%s was converted", FilePaths::FileNamePart(destination)));
    return FileResult::Converted;
}
