/*
 * Runs an add of picked or dropped paths as a chain of AddRun adds. The music files go first,
 * together, then each playlist file's entries, one list at a time. AddRun's finished signal drives
 * the chain through stepEnded, which places the list just read and starts the next. end releases
 * the held ticket and emits finished. Abort only marks the run, so that no further list starts.
 */
#include "PlaylistAddRun.h"

#include "i18n/MessageTexts.h"
#include "platform/Ui.h"

PlaylistAddRun::PlaylistAddRun(AddRun &adds, TrackStore &store, Ui &ui, QObject *parent)
    : QObject(parent)
    , adds_(adds)
    , store_(store)
    , ui_(ui)
{
    connect(&adds_, &AddRun::finished, this, [this](const FileIntake::Result &result) {
        // Only a run with playlists listens: an add of music alone never reaches stepEnded, and
        // finished is not emitted for it.
        if (active_)
            stepEnded(result);
    });
}

bool PlaylistAddRun::AddFiles(const IntakeSettings &settings, RunGate::Ticket ticket)
{
    const QStringList paths = ui_.pickFiles(QString(), FileIntake::FileFilter(settings.otherFormats) +
                                                           QStringLiteral(";;") + PlaylistFile::FileFilter());
    if (paths.isEmpty()) {
        // A cancelled dialog still refreshes the views, as any ended add does.
        FileIntake(store_, ui_, settings).finishTracklist();
        return false;
    }
    AddPaths(paths, true, settings, std::move(ticket));
    return true;
}

void PlaylistAddRun::AddPaths(const QStringList &paths, bool checkDuplicates, const IntakeSettings &settings,
                              RunGate::Ticket ticket)
{
    // A second add while one is in hand is ignored.
    if (active_ || adds_.running())
        return;
    QStringList music;
    QStringList lists;
    for (const QString &path : paths)
        (PlaylistFile::IsPlaylistPath(path) ? lists : music) << path;
    if (lists.isEmpty()) {
        // With music only, AddRun gets the ticket and runs the add alone.
        adds_.AddPaths(AddRun::Target::Tracklist, music, checkDuplicates, settings, std::move(ticket));
        return;
    }
    // The steps run without tickets of their own: this one keeps the gate for all of them.
    active_ = true;
    aborted_ = false;
    settings_ = settings;
    lists_ = lists;
    ticket_ = std::move(ticket);
    if (!music.isEmpty())
        adds_.AddPaths(AddRun::Target::Tracklist, music, checkDuplicates, settings, {});
    else
        startNext();
}

void PlaylistAddRun::stepEnded(const FileIntake::Result &result)
{
    // current_ is empty after the music step, so that result is placed nowhere.
    if (current_) {
        current_->place(store_, ui_, result);
        current_.reset();
    }
    // After an Abort, the remaining lists are dropped once the add in hand ends.
    if (aborted_ || lists_.isEmpty())
        end();
    else
        startNext();
}

void PlaylistAddRun::startNext()
{
    // A list that cannot be read or names nothing to add is placed (and named) at once.
    while (!lists_.isEmpty()) {
        current_.emplace(lists_.takeFirst());
        const QStringList paths = current_->paths();
        if (!paths.isEmpty()) {
            // List entries are always checked for duplicates, using settings derived from the
            // run's own.
            adds_.AddPaths(AddRun::Target::Tracklist, paths, true, PlaylistImport::SettingsFor(settings_), {});
            return;
        }
        current_->place(store_, ui_, {});
        current_.reset();
    }
    end();
}

void PlaylistAddRun::end()
{
    active_ = false;
    lists_.clear();
    ticket_.release();
    emit finished();
}

void PlaylistAddRun::Abort()
{
    if (!active_ || aborted_)
        return;
    aborted_ = true;
    if (!ticket_.command().isEmpty())
        ui_.addLogLine(MsgWith(u"abort_stops", ticket_.command()));
}
