/*
 * Turns music files into rows of the tracklist or the media library. A Reader handles one path at
 * a time: it classifies the file by name and content, reads its row with the MP3, AAC or
 * other-format reader, skips duplicates and looks for a copy already on the phone, touching no
 * store. An Applier takes each FileRead in order on the store's thread, appends rows or records
 * skips in its Skips, shows progress and ends the run with one warning. run ties the two together
 * synchronously; AddRun uses them with the Reader on a worker thread. Only the Applier writes to
 * the store.
 */
#include "FileIntake.h"

#include "AacTrack.h"
#include "AudioFormat.h"
#include "Mp3Track.h"
#include "MusicFiles.h"
#include "OtherFormatTrack.h"
#include "TracklistLookup.h"
#include "i18n/MessageTexts.h"
#include "platform/DriveTable.h"
#include "platform/Ui.h"
#include "trackstore/Playlists.h"
#include "trackstore/TrackStore.h"

#include <climits>

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

namespace {

// How often a long run shows its progress.
constexpr qint64 kReportIntervalMs = 30;

} // namespace

namespace {

FileIntake::Result Cancelled()
{
    FileIntake::Result result;
    result.cancelled = true;
    return result;
}

} // namespace

// The filter used when other formats are off: MP3 and M4A only.
const QString FileIntake::kFileFilter = QStringLiteral("Media files (*.mp3 *.m4a)");

QString FileIntake::FileFilter(bool otherFormats)
{
    if (!otherFormats)
        return kFileFilter;
    // With other formats on, every extension that FormatOfExtension knows.
    return QStringLiteral("Media files (*.mp3 *.m4a *.mp4 *.flac *.ogg *.oga *.opus *.wav *.aif *.aiff *.wma)");
}

// The files a run left out, and whether the AAC decoder could be started at all. At the end of
// the run one warning names them all.
class FileIntake::Skips
{
public:
    explicit Skips(Ui &ui)
        : ui_(ui)
    {
    }

    // Once the decoder failed to start, every later AAC file would fail alike: it is not tried.
    bool decoderUnusable() const { return decoderUnusable_; }
    // Only the read that first finds the decoder unusable carries a problem, since the Reader
    // stops trying the decoder after that, so this is set once per run.
    void setDecoderUnusable(const QString &problem)
    {
        decoderUnusable_ = true;
        decoderProblem_ = problem;
    }

    // A skip the user sees at once in the log and again in the closing warning.
    void add(const QString &path, const QString &why)
    {
        lines_ << why;
        leftOut_.append({path, why});
        ui_.addLogLine(why);
    }

    // A file left out without a word in the window.
    void note(const QString &path, const QString &why) { leftOut_.append({path, why}); }

    // The warning: how many files were added, the decoder's setting once, and each skipped file.
    void report(Result &result) const
    {
        // skipped holds only the logged lines; leftOut also holds the files noted as not music.
        result.skipped = lines_;
        result.leftOut = leftOut_;
        // A run whose only omissions were noted files shows no warning.
        if (lines_.isEmpty())
            return;
        // The warning's order: the count added, the decoder's problem when there was one, the
        // count skipped, then each skipped file's line.
        QStringList text = {MsgCount(u"files_added", result.added)};
        if (decoderUnusable())
            text << MsgWith(u"aac_decoder_unusable", decoderProblem_);
        text << MsgCount(u"files_skipped", lines_.size());
        text += lines_;
        ui_.warn(text.join(u'\n'));
    }

private:
    Ui &ui_;
    QStringList lines_;
    QList<LeftOut> leftOut_;
    bool decoderUnusable_ = false;
    QString decoderProblem_;
};

FileIntake::FileIntake(TrackStore &store, Ui &ui, IntakeSettings settings)
    : store_(store)
    , ui_(ui)
    , settings_(std::move(settings))
{
}

std::optional<PhoneTracks> FileIntake::PhoneTracksFor(Target target, const TrackStore &store,
                                                      const IntakeSettings &settings)
{
    // Phone matches are looked for only when adding to the tracklist with a phone drive set.
    if (target != Target::Tracklist || settings.phoneDrive.isNull())
        return std::nullopt;
    return PhoneTracks(store.TrackListHolder(), settings.phoneDrive);
}

FileIntake::Result FileIntake::AddFilesCommand()
{
    const QStringList paths = ui_.pickFiles(QString(), FileFilter(settings_.otherFormats));
    if (paths.isEmpty()) {
        // A cancelled dialog still rebuilds the tracklist's derived data and refreshes the views,
        // as any tracklist add does.
        finishTracklist();
        Result result;
        result.cancelled = true;
        return result;
    }
    return AddFilesToTracklist(paths, true);
}

FileIntake::Result FileIntake::AddDirectoryCommand()
{
    const QString folder = ui_.pickFolder(QString());
    if (folder.isEmpty())
        return Cancelled();
    return AddFolderToTracklist(folder);
}

FileIntake::Result FileIntake::AddFolderToTracklist(const QString &folder)
{
    QStringList paths;
    QList<PassedOver> passedOver;
    CollectMusicFiles(folder, paths, &passedOver, settings_.otherFormats);
    // The folder's passed-over entries are reported before any file's own skip.
    return run(Target::Tracklist, paths, true, passedOver);
}

FileIntake::Result FileIntake::DropFiles(const QStringList &paths)
{
    // Dropped files are not checked for duplicates.
    return AddFilesToTracklist(paths, false);
}

FileIntake::Result FileIntake::AddFilesToLibraryCommand()
{
    const QStringList paths = ui_.pickFiles(QString(), FileFilter(settings_.otherFormats));
    if (paths.isEmpty())
        return Cancelled();
    return AddFilesToLibrary(paths);
}

FileIntake::Result FileIntake::AddDirectoryToLibraryCommand()
{
    const QString folder = ui_.pickFolder(QString());
    if (folder.isEmpty())
        return Cancelled();
    QStringList paths;
    QList<PassedOver> passedOver;
    CollectMusicFiles(folder, paths, &passedOver, settings_.otherFormats);
    // The library run never checks duplicates.
    return run(Target::Library, paths, false, passedOver);
}

FileIntake::Result FileIntake::CopyMediaToTracklist(const QList<int> &selectedLines)
{
    const QStringList &files = store_.MediaDB().column(TrackColumn::FileName);
    QList<int> lines = selectedLines;
    // Sorted so the rows arrive in table order; lines out of range are dropped. Example: {5, 2, 9}
    // in a table of 8 rows gives the files of rows 2 and 5.
    std::sort(lines.begin(), lines.end()); // from the first line to the last
    QStringList paths;
    for (int line : std::as_const(lines)) {
        if (line >= 0 && line < files.size())
            paths << files.at(line);
    }
    return AddFilesToTracklist(paths, true);
}

FileIntake::Reader::Reader(Target target, IntakeSettings settings, std::optional<TracklistLookup> lookup)
    : target_(target)
    , settings_(std::move(settings))
    , lookup_(std::move(lookup))
{
}

FileIntake::FileRead FileIntake::Reader::read(qsizetype index, const QString &path)
{
    FileRead read;
    read.index = index;
    read.path = path;
    const MusicKind kind = MusicKindOf(path);
    // Not music: a kind this program does not take, or a convertible one while other formats are
    // off.
    read.notMusic = kind == MusicKind::Other || (kind == MusicKind::Convertible && !settings_.otherFormats);
    // A duplicate returns with no row, no reason and notMusic false, so the Applier passes over it
    // without a word.
    if (read.notMusic || (lookup_ && lookup_->contains(path)))
        return read;
    // A named pipe would block the reader for ever; a name in another encoding is no path.
    read.why = WhyNotReadable(path);
    if (!read.why.isEmpty())
        return read;
    // The content decides how the file is read: a WAV named ".m4a" is read as WAV.
    const SniffedFormat content = SniffAudioFormat(path);
    if (content.protectedStream) {
        read.why = MsgWith(u"file_protected", path);
        return read;
    }
    // Example: with other formats off, "x.mp3" holding FLAC is read as MP3 by its name, and
    // "x.m4a" holding Apple Lossless becomes Alac and is refused below as a format not taken.
    AudioFormat format = content.format;
    if (!settings_.otherFormats) {
        // Only MP3 and AAC files, by their names as ever; an ".m4a" that holds Apple Lossless,
        // which no AAC decoder reads, is named.
        format = kind == MusicKind::Mp3 ? AudioFormat::Mp3 : AudioFormat::Aac;
        if (kind == MusicKind::Aac && content.format == AudioFormat::Alac)
            format = AudioFormat::Alac;
    } else if (format == AudioFormat::Unknown && kind != MusicKind::Convertible) {
        // Content that cannot be told, under an .mp3 or .m4a name, goes to that name's reader so
        // that its message says what is wrong.
        format = kind == MusicKind::Mp3 ? AudioFormat::Mp3 : AudioFormat::Aac; // the reader names the fault
    }
    if (format == AudioFormat::Unknown) {
        // Unknown content: the message says the file cannot be opened when opening fails,
        // otherwise what its extension promised.
        QFile file(HostPath(path));
        read.why = !file.open(QIODevice::ReadOnly)
                       ? MsgWith(u"cannot_open", {path, file.errorString()})
                       : MsgWith(u"format_unknown_content", {path, FormatName(FormatOfExtension(path))});
    } else if (format == AudioFormat::Mp3) {
        Mp3Info info = ReadMp3Info(path);
        if (info.noAudio.isEmpty())
            read.row = std::move(info.row);
        else
            read.why = info.noAudio;
    } else if (format != AudioFormat::Aac) {
        if (settings_.otherFormats)
            read.row = ReadOtherFormatRow(path, format, &read.why);
        else
            read.why = MsgWith(u"format_not_taken", {path, FormatName(format)});
    } else if (decoderUnusable_) {
        read.why = MsgWith(u"aac_skipped_no_decoder", path);
    } else {
        AacReadFailure failure;
        read.row = ReadAacRow(path, settings_, target_ == Target::Tracklist, &failure);
        // Only this read carries the decoder's reason; the Applier hands it to Skips for the
        // warning.
        if (!read.row && failure.decoderUnusable) {
            decoderUnusable_ = true;
            read.decoderProblem = failure.reason;
            read.why = MsgWith(u"aac_skipped_no_decoder", path);
        } else if (!read.row) {
            read.why = failure.text;
        }
    }
    // A file the update converts is on the phone only as its converted copy, which only its
    // tags and play time can recognise.
    if (read.row && phone_) {
        // A file copied unchanged is looked for as itself; any other only as its converted copy.
        const bool asIs = settings_.copiedAsIs(read.row->bitRate) && PhonePlaysFile(path);
        read.onPhone = phone_->find(path, *read.row, asIs);
    }
    // Only a path that gave a row enters the lookup, so the same path given twice in one run is
    // read once, while a path that failed is tried again.
    if (read.row && lookup_)
        lookup_->add(path);
    return read;
}

FileIntake::Applier::Applier(FileIntake &intake, Target target, qsizetype total)
    : intake_(intake)
    , target_(target)
    , total_(total)
    , skips_(std::make_unique<Skips>(intake.ui()))
{
    clock_.start();
}

FileIntake::Applier::~Applier() = default;

void FileIntake::Applier::apply(const FileRead &read)
{
    TrackStore &store = intake_.store();
    // When the matched phone row can no longer be found, the file falls through and is appended
    // like any other.
    if (read.onPhone && applyOnPhone(read))
        return;
    if (read.row) {
        TrackTable &table = target_ == Target::Tracklist ? store.TrackListHolder() : store.MediaDB();
        AppendTrackRow(store, table, read.path, *read.row);
        ++result_.added;
        // With that setting, each new tracklist row also goes to the selected playlist.
        if (target_ == Target::Tracklist && intake_.settings().toSelectedPlaylist)
            AppendToSelectedPlaylist(store);
    } else if (!read.why.isEmpty()) {
        if (!read.decoderProblem.isEmpty())
            skips_->setDecoderUnusable(read.decoderProblem);
        skips_->add(read.path, read.why);
    } else if (read.notMusic) {
        // Noted without a log line; it appears only in the result's leftOut.
        skips_->note(read.path, MsgWith(u"file_not_music", read.path));
    }
}

void FileIntake::Applier::passOver(const QList<PassedOver> &entries)
{
    for (const PassedOver &entry : entries)
        skips_->add(entry.path, entry.why);
}

bool FileIntake::Applier::applyOnPhone(const FileRead &read)
{
    TrackStore &store = intake_.store();
    const TrackTable &tracks = store.TrackListHolder();
    const PhoneTracks::Match &match = *read.onPhone;
    // A run beside the add (an update moving a row to the deleted list) may have moved the row.
    int row = match.row;
    // The stored row number is trusted only while it still holds the same id; otherwise the id is
    // looked up again.
    if (row < 0 || row >= tracks.rowCount() || tracks.rowId(row) != match.id)
        row = tracks.rowOfId(match.id);
    if (row < 0)
        return false;
    const int selected = store.SelectedPlaylist();
    // The file is only added to the selected playlist, by the row number as text, when that slot
    // is above 0 and below kSlotCount.
    if (target_ == Target::Tracklist && intake_.settings().toSelectedPlaylist && selected > 0 &&
        selected < TrackStore::kSlotCount)
        AddToPlaylist(store, QString::number(row), selected);
    intake_.ui().addLogLine(MsgWith(u"already_on_phone", {read.path, match.fileName}));
    result_.alreadyOnPhone.append({read.path, match.fileName, match.size});
    return true;
}

void FileIntake::Applier::showProgress(qsizetype count, bool always)
{
    // Example: with a total of 100, count 50 and 10 ms since the last report, nothing is shown;
    // count 100, or always, shows at once.
    if (!always && count < total_ && clock_.elapsed() < kReportIntervalMs)
        return;
    clock_.restart();
    // Both values are clamped to int for the bar, and count never exceeds the total.
    const int total = int(std::min<qsizetype>(total_, INT_MAX));
    intake_.ui().setProgress(Ui::Bar::Overall, int(std::min<qsizetype>(count, total)), total);
}

FileIntake::Result FileIntake::Applier::finish(bool aborted, qsizetype done)
{
    Ui &ui = intake_.ui();
    // The bar is reset to 0 with a maximum of at least 1, so an empty run does not set a zero
    // range.
    ui.setProgress(Ui::Bar::Overall, 0, std::max(int(std::min<qsizetype>(total_, INT_MAX)), 1));
    if (aborted) {
        // The log line gives how many files were handled, the total and how many rows were added.
        ui.addLogLine(MsgCount(u"add_aborted", result_.added,
                               {QString::number(done), QString::number(total_), QString::number(result_.added)}));
    }
    if (target_ == Target::Tracklist)
        intake_.finishTracklist();
    // The report comes last, so its warning follows the run's own log lines and the refreshed
    // views.
    skips_->report(result_);
    return result_;
}

FileIntake::Result FileIntake::run(Target target, const QStringList &paths, bool checkDuplicates,
                                   const QList<PassedOver> &passedOver)
{
    std::optional<TracklistLookup> lookup;
    if (checkDuplicates)
        lookup.emplace(store_);
    Reader reader(target, settings_, std::move(lookup));
    reader.setPhoneTracks(PhoneTracksFor(target, store_, settings_));
    Applier applier(*this, target, paths.size());
    applier.passOver(passedOver);
    // Each read is applied at once, so a row is in the store before the next file is read.
    for (qsizetype i = 0; i < paths.size(); ++i) {
        applier.apply(reader.read(i, paths.at(i)));
        applier.showProgress(i + 1, false);
    }
    return applier.finish();
}

FileIntake::Result FileIntake::AddFilesToTracklist(const QStringList &paths, bool checkDuplicates)
{
    return run(Target::Tracklist, paths, checkDuplicates);
}

FileIntake::Result FileIntake::AddFilesToLibrary(const QStringList &paths)
{
    return run(Target::Library, paths, false);
}

void FileIntake::finishTracklist()
{
    // Rebuilds the store's derived lists first, so the refreshed views show the new rows.
    RebuildAllMusic(store_);
    ui_.refreshViews();
}
