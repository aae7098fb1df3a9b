#pragma once

#include <QString>

// Finds the executable that a program setting names (the LAME, AACD and AACP settings). A setting
// may be a path in drive form, a host path, or a bare program name such as `lame`, which is looked
// up through PATH exactly as starting it would, so that "does the program exist" and "start the
// program" always agree. Any thread may call these.
namespace ExecutablePath {

// The setting without blanks around it and without one pair of enclosing double quotes.
QString Unquoted(const QString &setting);

// The host path of the executable, or empty when the setting names no executable file.
QString Resolve(const QString &setting);

// True when Resolve finds an executable file.
bool Exists(const QString &setting);

} // namespace ExecutablePath
