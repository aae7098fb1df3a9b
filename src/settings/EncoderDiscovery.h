#pragma once

#include "settings/ProgramPaths.h"

#include <QString>

#include <functional>

struct Settings;

// Starts a file as the desktop opens it, without waiting (OpenWithSystem); tests pass a recorder.
using OpenFileFunction = std::function<void(const QString &hostPath)>;
void OpenFileWithSystem(const QString &hostPath);

// Default paths of the three encoder programs for the settings table.
QString DefaultLamePath(const ProgramPaths &paths);
QString DefaultAacdPath(const ProgramPaths &paths);
QString DefaultAacpPath(const ProgramPaths &paths);

// What first-run discovery found: whether each encoder setting names a program that exists.
struct EncoderDiscovery
{
    bool lameFound = false;
    bool aacdFound = false;
    bool aacpFound = false;
    bool setupStarted = false; // the first-run helper was opened
};

// First-run set-up of the encoder programs. Looks for the three programs (on Windows it first
// copies missing ones from the places the old installers used) and opens the first-run helper
// of the program folder ("setup.sh"; "setup.bat" on Windows) when it is there. Reports nothing
// to the user and never changes the settings. User-interface thread.
EncoderDiscovery DiscoverEncoders(const Settings &settings, const ProgramPaths &paths,
                                  const OpenFileFunction &openFile = OpenFileWithSystem);

// The name of the first-run helper in the program folder.
QString SetupHelperName();
