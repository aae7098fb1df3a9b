#pragma once

#include "settings/EncoderDiscovery.h"
#include "settings/ProgramPaths.h"
#include "settings/Settings.h"

#include <QString>

class SettingsView;
class TrackStore;
class Ui;

// Start and exit of the program, the parts that need no window. The main window owns one and
// calls, in this order:
//   createMainWindowState()  while it creates itself (run-time state, first playlist, media library)
//   loadAndApplySettings()   when the options dialog is created ([DRIVES], settings, first playlist)
//   closeRequest()           when the user closes the main window (settings saved)
//   close()                  when it closes (settings saved again, media library written);
//                            closeQuietly() instead when nobody is there to answer a message
// Problems are shown through the Ui port: a repaired media library once at start, and the
// files that could not be written once at exit. User-interface thread.
class Lifecycle
{
public:
    Lifecycle(ProgramPaths paths, TrackStore &store, Settings &settings, Ui &ui);

    const ProgramPaths &paths() const { return paths_; }

    void createMainWindowState();
    // `view` may be null while the windows do not exist yet.
    void loadAndApplySettings(SettingsView *view);
    void closeRequest();
    void close();
    // As close(), but returns the problems (empty when none) instead of showing them.
    QString closeQuietly();

    // The opener of the first-run helper (tests record instead of starting it).
    void setOpenFile(OpenFileFunction openFile) { openFile_ = std::move(openFile); }

private:
    void resetFirstPlaylist();
    void saveSettings();

    ProgramPaths paths_;
    TrackStore &store_;
    Settings &settings_;
    Ui &ui_;
    OpenFileFunction openFile_ = OpenFileWithSystem;
    bool libraryUnreadable_ = false;
    QString settingsError_; // the first failure to save the settings, shown once at close
    bool exitReported_ = false;
};
