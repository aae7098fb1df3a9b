#pragma once

#include <QString>

// Turns a program setting (the LAME, AACD or AACP path as the user entered it) into the
// executable that starting it would run. Used by every "does the program exist" check and by
// the code that starts the program, so the two always agree. Any thread may call it.
namespace ProgramLookup {

// The absolute host path of the executable, or empty when there is none.
// - Surrounding blanks and double quotes are dropped ("C:\Program Files\lame.exe" as typed on
//   Windows with quotes names the same program).
// - A drive path (E:\tools\lame) is mapped through the drive table.
// - A bare name without a folder (lame) is looked up on the PATH.
// - Any other path is taken as it is (relative paths against the current folder) and must name
//   an executable file.
QString ResolveProgram(const QString &setting);

// True when ResolveProgram finds an executable.
bool ProgramExists(const QString &setting);

} // namespace ProgramLookup
