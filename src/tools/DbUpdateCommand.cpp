#include "DbUpdateCommand.h"

#include "ConsoleUi.h"
#include "UpdateReport.h"
#include "i18n/MessageTexts.h"
#include "intake/FileIntake.h"
#include "intake/MusicFiles.h"
#include "intake/PlaylistFile.h"
#include "intake/PlaylistImport.h"
#include "phonedb/ThreadBuildDB.h"
#include "platform/DriveTable.h"
#include "platform/FilePaths.h"
#include "platform/RunGate.h"
#include "platform/StopSignals.h"
#include "settings/DriveSection.h"
#include "settings/InstanceLock.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsForRuns.h"
#include "trackstore/Playlists.h"
#include "trackstore/TrackStore.h"
#include "transfer/PhoneScan.h"
#include "transfer/UpdateCheck.h"
#include "transfer/UpdatePlan.h"
#include "transfer/UpdateRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QTimer>

#include <optional>
#include <unistd.h>

const char kUpdateUsage[] =
    "usage: brindle-db update CARD_FOLDER [--drive LETTER] [--add PATH]... [--playlist NAME] [--ini FILE]\n"
    "                         [--dry-run] [--yes]\n"
    "\n"
    "  Does what \"Update mobile...\" does, without the window. It reads the card as \"Scan mobile...\"\n"
    "  does (database, play counts, music files the database does not list), adds each PATH (a music\n"
    "  file, or a folder with its subfolders) to All Music and, with --playlist, to the playlist NAME\n"
    "  (made when missing), then copies and converts the files onto the card and writes its new\n"
    "  database (the old one kept as iTunesDB.bak). A PATH that is a playlist file (.m3u, .m3u8,\n"
    "  .pls) adds its entries, in its order, to All Music and to a playlist named after it.\n"
    "\n"
    "  CARD_FOLDER  the card's root folder: its mount point, or a folder holding iTunes or mobile.\n"
    "  --drive      the drive letter (D to Z, default E) that stands for CARD_FOLDER in this run.\n"
    "  --ini        the settings file; by default the brindle.ini the window uses. It is never written.\n"
    "  --dry-run    print what would be done, with the card name of each file, and change nothing.\n"
    "  --yes        go on when the card looks too full, as the answer Yes in the window does.\n"
    "\n"
    "  Standard output gets one tab-separated line per file: the action (copied, converted, present,\n"
    "  skipped, failed; with --dry-run copy, convert, present, does-not-fit), the source path, the\n"
    "  path on the card, the bytes and a reason (for skipped and failed files). A file the add leaves\n"
    "  out (not music, unreadable, a named pipe, a name that is not UTF-8) is skipped. Then one line\n"
    "  \"summary\" with key=value fields. A terminal also gets a progress line on standard error.\n"
    "  Ctrl+C (SIGINT) or SIGTERM aborts: the file in progress is removed and the old database stays.\n"
    "\n"
    "  Exit status: 0 done; 1 the database was written but some files failed; 2 nothing changed\n"
    "  because of the command line, the settings, the lock or rows the database cannot hold; 3 the\n"
    "  card is missing, not a card, cannot be read or written, or the database was not written;\n"
    "  4 not enough space without --yes; 130 after SIGINT, 143 after SIGTERM.\n";

namespace {

enum Status {
    kDone = 0,
    kSomeFailed = 1,
    kRefused = 2,
    kCardProblem = 3,
    kNoSpace = 4,
};

struct Options
{
    QString cardFolder;
    QChar drive = u'E';
    QStringList added;
    std::optional<QString> playlist;
    QString ini;
    bool dryRun = false;
    bool yes = false;
    bool help = false;
};

std::optional<Options> ParseOptions(const QStringList &arguments, QString *error)
{
    Options options;
    QStringList positional;
    auto valueOf = [&](qsizetype &i) -> std::optional<QString> {
        if (i + 1 >= arguments.size()) {
            *error = MsgWith(u"db_update_needs_value", arguments.at(i));
            return std::nullopt;
        }
        return arguments.at(++i);
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            options.help = true;
        } else if (arg == QLatin1String("--dry-run")) {
            options.dryRun = true;
        } else if (arg == QLatin1String("--yes")) {
            options.yes = true;
        } else if (arg == QLatin1String("--drive") || arg == QLatin1String("--add") ||
                   arg == QLatin1String("--playlist") || arg == QLatin1String("--ini")) {
            const std::optional<QString> value = valueOf(i);
            if (!value)
                return std::nullopt;
            if (arg == QLatin1String("--drive")) {
                const QString letter = value->endsWith(u':') ? value->chopped(1) : *value;
                const QChar upper = letter.size() == 1 ? letter.at(0).toUpper() : QChar();
                if (upper < u'D' || upper > u'Z') {
                    *error = MsgWith(u"db_update_bad_drive", *value);
                    return std::nullopt;
                }
                options.drive = upper;
            } else if (arg == QLatin1String("--add")) {
                options.added << *value;
            } else if (arg == QLatin1String("--playlist")) {
                options.playlist = *value;
            } else {
                options.ini = *value;
            }
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            *error = MsgWith(u"db_update_unknown_option", arg);
            return std::nullopt;
        } else {
            positional << arg;
        }
    }
    if (options.help)
        return options;
    if (positional.size() != 1) {
        *error = Msg(u"db_update_one_card");
        return std::nullopt;
    }
    options.cardFolder = positional.first();
    return options;
}

// A card's root folder: a mount point, or a folder that holds the phone's iTunes or mobile folder.
bool IsCardFolder(const QString &folder)
{
    const QDir dir(folder);
    if (dir.exists(QStringLiteral("iTunes")) || dir.exists(QStringLiteral("mobile")))
        return true;
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QStorageInfo volume(canonical);
    return volume.isValid() && QDir(volume.rootPath()) == QDir(canonical);
}

// Puts the files of --playlist NAME into that playlist: an existing one of that name, else a new
// one made as "New playlist..." makes it. False when no playlist may be added.
bool SelectPlaylist(TrackStore &store, ConsoleUi &ui, const QString &name)
{
    const qsizetype existing = store.PlaylistNames().indexOf(name);
    if (existing >= 0) {
        store.SetSelectedPlaylist(int(existing));
        return true;
    }
    ui.setTextAnswer(name);
    if (!NewPlaylist(store, ui))
        return false;
    store.SetSelectedPlaylist(int(store.PlaylistNames().size() - 1));
    return true;
}

// Adds the entries of a playlist file into All Music and the playlist named after it (and into
// the playlist of --playlist with `alsoToSelected`). Each entry left out gets its line, the list
// itself when it cannot be read.
void AddPlaylistFile(TrackStore &store, ConsoleUi &ui, const IntakeSettings &settings, const QString &path,
                     bool alsoToSelected, QList<FileIntake::OnPhone> &onPhone)
{
    const PlaylistImport::Result result = PlaylistImport::Import(store, ui, settings, path, alsoToSelected);
    if (!result.error.isEmpty())
        UpdateReport::PrintLeftOut(stdout, path, result.error);
    QSet<QString> named;
    for (const FileIntake::LeftOut &file : result.intake.leftOut + result.notAdded) {
        if (!named.contains(file.path))
            UpdateReport::PrintLeftOut(stdout, file.path, file.why);
        named.insert(file.path);
    }
    onPhone += result.intake.alreadyOnPhone;
}

// The files the run places: every tracklist row not on the card.
int FilesToPlace(const TrackStore &store, QChar drive)
{
    int count = 0;
    for (const QString &fileName : store.TrackListHolder().column(TrackColumn::FileName))
        count += FilePaths::IsOnDrive(fileName, drive) ? 0 : 1;
    return count;
}

// The command line; none when the command ends here, with `*status` set: kDone after --help
// (the usage printed), kRefused after a mistake.
std::optional<Options> ReadOptions(const QStringList &arguments, int *status)
{
    QString error;
    std::optional<Options> options = ParseOptions(arguments, &error);
    if (!options) {
        ConsoleUi::PrintError(error + u'\n' + Msg(u"db_update_try_help"));
        *status = kRefused;
        return std::nullopt;
    }
    if (options->help) {
        std::fputs(kUpdateUsage, stdout);
        *status = kDone;
        return std::nullopt;
    }
    return options;
}

// The card folder first: nothing else matters without it. False, after saying why, when it is
// missing or not a card.
bool CheckCardFolder(const QString &cardFolder)
{
    if (!QFileInfo(cardFolder).isDir()) {
        ConsoleUi::PrintError(MsgWith(u"db_update_card_missing", QDir::toNativeSeparators(cardFolder)));
        return false;
    }
    if (!IsCardFolder(cardFolder)) {
        ConsoleUi::PrintError(MsgWith(u"db_update_not_a_card", QDir::toNativeSeparators(cardFolder)));
        return false;
    }
    return true;
}

// The window's program folder and settings file (its application name decides the folder), or
// the settings file of --ini; none, after saying why, when that cannot be read.
std::optional<ProgramPaths> PathsOf(const Options &options)
{
    QCoreApplication::setApplicationName(QStringLiteral("Brindle"));
    ProgramPaths paths = ProgramPaths::OfRunningProgram();
    if (!options.ini.isEmpty()) {
        const QFileInfo ini(options.ini);
        if (!ini.isFile() || !ini.isReadable()) {
            ConsoleUi::PrintError(MsgWith(u"db_update_ini_unreadable", QDir::toNativeSeparators(options.ini)));
            return std::nullopt;
        }
        paths.settingsFileChoice = ini.absoluteFilePath();
    }
    return paths;
}

// A window on the same program folder would share the card and the settings. False, after
// saying why, when `lock` cannot be had.
bool TakeLock(InstanceLock &lock, const QString &programFolder)
{
    switch (lock.acquire(programFolder)) {
    case InstanceLock::Status::Acquired:
        return true;
    case InstanceLock::Status::HeldByOther:
        ConsoleUi::PrintError(MsgWith(
            u"db_update_locked", {QDir::toNativeSeparators(programFolder), QString::number(lock.holderProcess())}));
        return false;
    case InstanceLock::Status::Unwritable:
        ConsoleUi::PrintError(MsgWith(u"program_folder_locked", QDir::toNativeSeparators(programFolder)));
        return false;
    }
    return false;
}

// The settings, read and never written: first-run discovery opens no helper either. The run's
// drive letter stands for the card folder, over any [DRIVES] entry; nothing is saved. None,
// after saying why, when the settings cannot be read.
std::optional<Settings> LoadRunSettings(const ProgramPaths &paths, QChar drive, const QString &cardFolder)
{
    Settings settings = DefaultSettings(paths);
    const QString settingsError = LoadSettings(settings, paths, [](const QString &) {});
    if (!settingsError.isEmpty()) {
        ConsoleUi::PrintError(settingsError);
        return std::nullopt;
    }
    DriveSection::LoadFromFile(paths.settingsFile());
    DriveTable::Instance().setDrive(drive, QDir::cleanPath(cardFolder));
    return settings;
}

// The absolute paths of the files to add, checked before the card is read; none, after saying
// why, when one is missing.
std::optional<QStringList> FilesToAdd(const QStringList &paths)
{
    QStringList added;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // A name in another encoding reached us as text that names no file; the add names it.
        if (!info.exists() && ForeignNamePath(info.absoluteFilePath()).isEmpty()) {
            ConsoleUi::PrintError(MsgWith(u"db_update_add_missing", QDir::toNativeSeparators(path)));
            return std::nullopt;
        }
        added << info.absoluteFilePath();
    }
    return added;
}

// What the steps before reading the card give the rest of the command.
struct Setup
{
    Settings settings;
    QStringList added;
};

// The card folder, the settings, the lock (a dry run changes nothing and needs none) and the
// files to add; none when the command ends here, with `*status` set.
std::optional<Setup> Prepare(const Options &options, InstanceLock &lock, int *status)
{
    const QString cardFolder = QFileInfo(options.cardFolder).absoluteFilePath();
    if (!CheckCardFolder(cardFolder)) {
        *status = kCardProblem;
        return std::nullopt;
    }
    *status = kRefused;
    const std::optional<ProgramPaths> paths = PathsOf(options);
    if (!paths || (!options.dryRun && !TakeLock(lock, paths->programFolder)))
        return std::nullopt;
    std::optional<Settings> settings = LoadRunSettings(*paths, options.drive, cardFolder);
    if (!settings)
        return std::nullopt;
    std::optional<QStringList> added = FilesToAdd(options.added);
    if (!added)
        return std::nullopt;
    return Setup{std::move(*settings), std::move(*added)};
}

// "Scan mobile..." with "Read iTunes Database" and "Read files": false, after saying so, when
// the read went wrong, before anything changes. A database that could not be read whole is
// named on standard error, and the command goes on as the window does.
bool ScanCard(TrackStore &store, ConsoleUi &ui, QChar drive, const Settings &settings)
{
    PhoneScan scan(store, ui);
    PhoneScan::Options scanOptions;
    scanOptions.readDB = true;
    scanOptions.readFiles = true;
    scanOptions.intake = IntakeSettingsOf(settings);
    const bool started = scan.ScanMobile(drive, scanOptions);
    scan.waitForFinished();
    if (!started || !scan.completed()) {
        ConsoleUi::PrintError(Msg(u"db_update_card_unread"));
        return false;
    }
    return true;
}

// "Add file(s)..." and "Add directory...". Each file the add leaves out gets its line, in the
// dry run too; a file the card holds already is not added again and is returned, to be reported
// as present. A playlist file's entries go into the selected playlist too with `toSelected`.
QList<FileIntake::OnPhone> AddFiles(TrackStore &store, ConsoleUi &ui, const Settings &settings, QChar drive,
                                    const QStringList &added, bool toSelected)
{
    FileIntake intake(store, ui, IntakeSettingsOf(settings, drive));
    QList<FileIntake::OnPhone> onPhone;
    for (const QString &path : added) {
        if (const QString shown = ForeignNamePath(path); !shown.isEmpty()) {
            const QString why = MsgWith(u"name_in_other_encoding", shown);
            ConsoleUi::PrintError(why);
            UpdateReport::PrintLeftOut(stdout, shown, why);
            continue;
        }
        if (PlaylistFile::IsPlaylistPath(path) && QFileInfo(path).isFile()) {
            AddPlaylistFile(store, ui, IntakeSettingsOf(settings, drive), path, toSelected, onPhone);
            continue;
        }
        const FileIntake::Result result =
            QFileInfo(path).isDir() ? intake.AddFolderToTracklist(path) : intake.AddFilesToTracklist({path}, true);
        for (const FileIntake::LeftOut &file : result.leftOut)
            UpdateReport::PrintLeftOut(stdout, file.path, file.why);
        onPhone += result.alreadyOnPhone;
    }
    return onPhone;
}

// --dry-run: prints what the run would do and changes nothing; kNoSpace when the files do not
// fit and --yes was not given.
int PrintPlan(const TrackStore &store, const UploadSettings &upload, const QList<FileIntake::OnPhone> &onPhone,
              bool yes)
{
    UpdatePlan plan = UpdatePlan::Of(store, upload);
    std::vector<UpdatePlan::File> present;
    for (const FileIntake::OnPhone &file : onPhone)
        present.push_back({UpdatePlan::File::Action::Present, file.source, file.cardPath, file.bytes});
    plan.files.insert(plan.files.begin(), present.begin(), present.end());
    UpdateReport::PrintPlan(stdout, plan);
    if (!plan.fits() && !yes) {
        const QString shortage = QString::number((plan.neededBytes - plan.freeBytes) / 1024);
        ConsoleUi::PrintError(Msg(u"Not_Enough_space1") + u'\n' + MsgWith(u"Not_Enough_space2", shortage));
        return kNoSpace;
    }
    return kDone;
}

// The exit status of an update run that has ended, its last word on standard error.
int EndStatus(const WorkerOutcome &outcome, int stopSignal, const UpdateReport &report)
{
    if (stopSignal) {
        ConsoleUi::PrintError(outcome.done() ? Msg(u"db_update_stopped_after_write") : Msg(u"update_aborted"));
        return StopSignals::ExitStatus(stopSignal);
    }
    if (outcome.aborted()) {
        ConsoleUi::PrintError(Msg(u"update_aborted"));
        return kCardProblem;
    }
    if (outcome.failed()) {
        ConsoleUi::PrintError(MsgWith(u"db_update_not_written", outcome.reason()));
        return kCardProblem;
    }
    return report.failed() > 0 ? kSomeFailed : kDone;
}

// The update run itself, under the event loop until it has ended; each file's line and the
// summary go to standard output. Returns the exit status.
int RunUpdate(TrackStore &store, ConsoleUi &ui, const UploadSettings &upload, const QList<FileIntake::OnPhone> &onPhone,
              QChar drive)
{
    RunGate gate;
    UpdateRun run(store, ui);
    UpdateReport report(stdout, ::isatty(STDERR_FILENO) ? stderr : nullptr,
                        FilesToPlace(store, drive) + int(onPhone.size()));
    for (const FileIntake::OnPhone &file : onPhone)
        report.fileSettled({FileFate::Action::Present, file.source, file.cardPath, file.bytes, {}});
    StopSignals stop;
    QEventLoop loop;
    std::optional<WorkerOutcome> outcome;
    QObject::connect(&run, &UpdateRun::fileSettled, &run,
                     [&report](const FileFate &fate) { report.fileSettled(fate); });
    QObject::connect(&run, &UpdateRun::finished, &loop, [&](const WorkerOutcome &ended) {
        outcome = ended;
        loop.quit();
    });
    // A stop is the window's Abort; a database write in progress still ends whole, since the
    // build checks the abort only before it starts writing.
    QObject::connect(&stop, &StopSignals::stopRequested, &run, [&run] { run.Abort(); });
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, &run, [&report] { report.tick(); });
    ticks.start(1000);

    if (!run.Start(upload, gate.enter(RunGate::Kind::Background, QStringLiteral("Update mobile")))) {
        if (stop.received())
            return StopSignals::ExitStatus(stop.received());
        return ui.declined() ? kNoSpace : kCardProblem;
    }
    if (!outcome)
        loop.exec();
    report.summary();
    return EndStatus(*outcome, stop.received(), report);
}

} // namespace

int RunDbUpdate(const QStringList &arguments)
{
    int status = kDone;
    const std::optional<Options> options = ReadOptions(arguments, &status);
    if (!options)
        return status;
    InstanceLock lock; // held until the command ends
    const std::optional<Setup> setup = Prepare(*options, lock, &status);
    if (!setup)
        return status;

    TrackStore store;
    ConsoleUi ui(options->yes);
    if (!ScanCard(store, ui, options->drive, setup->settings))
        return kCardProblem;
    // Into the chosen playlist as well.
    if (options->playlist && !SelectPlaylist(store, ui, *options->playlist))
        return kRefused;
    const QList<FileIntake::OnPhone> onPhone =
        AddFiles(store, ui, setup->settings, options->drive, setup->added, options->playlist.has_value());

    const UploadSettings upload = UploadSettingsOf(setup->settings, options->drive);
    // The window's own checks before copying: settings the run cannot use, rows the database
    // cannot hold.
    const QString refusal = UpdateCheck::Refusal(UpdateCheck::Faults(store, upload));
    if (!refusal.isEmpty()) {
        ConsoleUi::PrintError(refusal);
        return kRefused;
    }
    return options->dryRun ? PrintPlan(store, upload, onPhone, options->yes)
                           : RunUpdate(store, ui, upload, onPhone, options->drive);
}
