#pragma once

#include "settings/EncoderDiscovery.h"
#include "settings/ProgramPaths.h"
#include "settings/Settings.h"

#include <QString>

// Loading, saving and resetting the settings file (paths.settingsFile()). Each operation opens
// the file, reads or writes every key on its own and closes it; lines the program does not know
// (comments, other sections such as [DRIVES], unknown keys) are never changed.
// User-interface thread.

// Reads every key into `settings` (the default for a missing key or a value of the wrong kind),
// rebuilds the language list and selects the language, sets the active upload path, and runs
// DiscoverEncoders when FirstRun reads true. Does not apply. Returns an error text when the file
// exists but cannot be read (the defaults are then in effect); empty otherwise.
QString LoadSettings(Settings &settings, const ProgramPaths &paths,
                     const OpenFileFunction &openFile = OpenFileWithSystem);

// Writes every key from `settings`, FirstRun as 0. The file is only rewritten when a value
// changed, and then atomically. False with `error` set when it cannot be written.
bool SaveSettings(const Settings &settings, const ProgramPaths &paths, QString *error = nullptr);

// Removes the program's settings from the file (the [DRIVES] section and other sections the
// program does not own stay; an empty file is deleted), then LoadSettings. Does not apply.
// Returns an error text as LoadSettings does, or when the file could not be changed.
QString ResetSettings(Settings &settings, const ProgramPaths &paths,
                      const OpenFileFunction &openFile = OpenFileWithSystem);
