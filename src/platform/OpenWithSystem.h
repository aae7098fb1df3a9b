#pragma once

#include <QString>

// Starts a file the way the desktop opens it, without waiting for it: a shell script (".sh") is
// run by /bin/sh in its own folder, any other file is handed to the desktop's default
// application. False when it could not be started. User-interface thread.
bool OpenWithSystem(const QString &hostPath);
