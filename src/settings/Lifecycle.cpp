/*
 * Carries the main window's start and exit steps. It resets run-time state and loads the media
 * library, then reads the drives and settings and applies them. At exit it saves the settings and
 * the library and gathers the failures into one message. The library is not written when it could
 * not be read at start, and only the first failure to save the settings is kept.
 */
#include "settings/Lifecycle.h"

#include "i18n/MessageTexts.h"
#include "platform/Ui.h"
#include "settings/ActiveUploadPath.h"
#include "settings/ApplySettings.h"
#include "settings/DriveSection.h"
#include "settings/SettingsFile.h"
#include "trackstore/MediaLibraryFiles.h"
#include "trackstore/TrackStore.h"

Lifecycle::Lifecycle(ProgramPaths paths, TrackStore &store, Settings &settings, Ui &ui)
    : paths_(std::move(paths))
    , store_(store)
    , settings_(settings)
    , ui_(ui)
{
}

void Lifecycle::resetFirstPlaylist()
{
    // The first playlist is always named by the current translation of "All music" and selected.
    store_.PlaylistNames() = {Msg(u"All music")};
    store_.SetSelectedPlaylist(0);
}

void Lifecycle::createMainWindowState()
{
    SetActiveUploadPath(DefaultUploadPath());
    resetFirstPlaylist();
    const auto library = MediaLibraryFiles::Load(store_.MediaDB(), paths_.programFolder);
    // A library we could not read is not written back over the files at exit.
    libraryUnreadable_ = library.unreadable;
    if (!library.message.isEmpty())
        ui_.warn(library.message);
}

void Lifecycle::loadAndApplySettings(SettingsView *view)
{
    DriveSection::LoadFromFile(paths_.settingsFile());
    const QString problem = LoadSettings(settings_, paths_, openFile_);
    if (!problem.isEmpty())
        ui_.warn(problem);
    ApplySettings(settings_, paths_, ui_, view);
    // The language may have translated "All music".
    resetFirstPlaylist();
}

void Lifecycle::saveSettings()
{
    QString error;
    // Only the first failure is kept; a later save that succeeds does not clear it, so close still
    // reports it.
    if (!SaveSettings(settings_, paths_, &error) && settingsError_.isEmpty())
        settingsError_ = error;
}

void Lifecycle::closeRequest()
{
    saveSettings();
}

void Lifecycle::close()
{
    const QString problems = closeQuietly();
    // exitReported_ makes a second close show nothing, though it still saves again.
    if (!problems.isEmpty() && !exitReported_) {
        exitReported_ = true;
        ui_.warn(problems);
    }
}

QString Lifecycle::closeQuietly()
{
    saveSettings();
    QStringList problems;
    if (!settingsError_.isEmpty())
        problems << MsgWith(u"settings_not_saved", settingsError_);
    QString libraryError;
    if (libraryUnreadable_) {
        problems << Msg(u"library_not_saved_unread");
    } else if (!MediaLibraryFiles::Save(store_.MediaDB(), paths_.programFolder, &libraryError)) {
        problems << MsgWith(u"library_not_saved", libraryError);
    }
    return problems.join(u'\n');
}
