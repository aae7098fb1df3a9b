#pragma once

#include <QStringList>

// brindle-db update: "Update mobile..." from the command line, on the window's own scan, intake
// and update run; --dry-run prints the plan and changes nothing. Needs the application object;
// runs its event loop until the run has ended. Returns the exit status (see kUpdateUsage).
int RunDbUpdate(const QStringList &arguments);

// The command's --help text.
extern const char kUpdateUsage[];
