#include "FileIntake.h"

#include "AacTrack.h"
#include "Mp3Track.h"
#include "MusicFiles.h"
#include "TracklistLookup.h"
#include "i18n/MessageTexts.h"
#include "platform/Ui.h"
#include "trackstore/Playlists.h"
#include "trackstore/TrackStore.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

// How often a long run reports progress and lets the window handle events.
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

const QString FileIntake::kFileFilter = QStringLiteral("Media files (*.mp3 *.m4a)");

// Reports progress on the overall bar and lets the window breathe between files, at most every
// few tens of milliseconds (and always for the last file); resets the bar when the run ends.
class FileIntake::Progress
{
public:
    Progress(Ui &ui, const std::function<void()> &betweenFiles, qsizetype total)
        : ui_(ui)
        , betweenFiles_(betweenFiles)
        , total_(int(std::min<qsizetype>(total, INT_MAX)))
    {
        clock_.start();
    }
    ~Progress() { ui_.setProgress(Ui::Bar::Overall, 0, std::max(total_, 1)); }

    void done(qsizetype count)
    {
        if (count < total_ && clock_.elapsed() < kReportIntervalMs)
            return;
        clock_.restart();
        ui_.setProgress(Ui::Bar::Overall, int(count), total_);
        if (betweenFiles_)
            betweenFiles_();
    }

private:
    Ui &ui_;
    const std::function<void()> &betweenFiles_;
    int total_;
    QElapsedTimer clock_;
};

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
    void setDecoderUnusable(const QString &problem)
    {
        decoderUnusable_ = true;
        decoderProblem_ = problem;
    }

    void add(const QString &why)
    {
        lines_ << why;
        ui_.addLogLine(why);
    }

    // The warning: how many files were added, the decoder's setting once, and each skipped file.
    void report(Result &result) const
    {
        result.skipped = lines_;
        if (lines_.isEmpty())
            return;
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
    bool decoderUnusable_ = false;
    QString decoderProblem_;
};

FileIntake::FileIntake(TrackStore &store, Ui &ui, IntakeSettings settings)
    : store_(store)
    , ui_(ui)
    , settings_(std::move(settings))
{
}

FileIntake::Result FileIntake::AddFilesCommand()
{
    const QStringList paths = ui_.pickFiles(QString(), kFileFilter);
    if (paths.isEmpty()) {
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
    QStringList paths;
    CollectMusicFiles(folder, paths);
    return AddFilesToTracklist(paths, true);
}

FileIntake::Result FileIntake::DropFiles(const QStringList &paths)
{
    return AddFilesToTracklist(paths, false);
}

FileIntake::Result FileIntake::AddFilesToLibraryCommand()
{
    const QStringList paths = ui_.pickFiles(QString(), kFileFilter);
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
    CollectMusicFiles(folder, paths);
    return AddFilesToLibrary(paths);
}

FileIntake::Result FileIntake::CopyMediaToTracklist(const QList<int> &selectedLines)
{
    const QStringList &files = store_.MediaDB().column(TrackColumn::FileName);
    QList<int> lines = selectedLines;
    std::sort(lines.begin(), lines.end()); // from the first line to the last
    QStringList paths;
    for (int line : std::as_const(lines)) {
        if (line >= 0 && line < files.size())
            paths << files.at(line);
    }
    return AddFilesToTracklist(paths, true);
}

bool FileIntake::addFile(TrackTable &table, const QString &path, bool aac, Skips &skips)
{
    QString why;
    if (!aac) {
        if (AddMp3TrackWithAudio(store_, table, path, &why))
            return true;
    } else if (skips.decoderUnusable()) {
        why = MsgWith(u"aac_skipped_no_decoder", path);
    } else {
        AacReadFailure failure;
        if (AddAacTrack(store_, table, path, settings_, &failure))
            return true;
        if (failure.decoderUnusable) {
            skips.setDecoderUnusable(failure.reason);
            why = MsgWith(u"aac_skipped_no_decoder", path);
        } else {
            why = failure.text;
        }
    }
    skips.add(why);
    return false;
}

FileIntake::Result FileIntake::AddFilesToTracklist(const QStringList &paths, bool checkDuplicates)
{
    Result result;
    Skips skips(ui_);
    {
        Progress progress(ui_, betweenFiles_, paths.size());
        TracklistLookup lookup(store_);
        TrackTable &tracklist = store_.TrackListHolder();
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const QString &path = paths.at(i);
            const MusicKind kind = MusicKindOf(path);
            if (kind != MusicKind::Other && !(checkDuplicates && lookup.contains(path)) &&
                addFile(tracklist, path, kind == MusicKind::Aac, skips)) {
                lookup.add(path);
                ++result.added;
                AppendToSelectedPlaylist(store_);
            }
            progress.done(i + 1);
        }
    }
    finishTracklist();
    skips.report(result);
    return result;
}

FileIntake::Result FileIntake::AddFilesToLibrary(const QStringList &paths)
{
    Result result;
    Skips skips(ui_);
    {
        Progress progress(ui_, betweenFiles_, paths.size());
        TrackTable &library = store_.MediaDB();
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const QString &path = paths.at(i);
            const MusicKind kind = MusicKindOf(path);
            if (kind != MusicKind::Other && addFile(library, path, kind == MusicKind::Aac, skips))
                ++result.added;
            progress.done(i + 1);
        }
    }
    skips.report(result);
    return result;
}

void FileIntake::finishTracklist()
{
    RebuildAllMusic(store_);
    ui_.refreshViews();
}
