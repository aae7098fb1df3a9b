/*
 * Turns a program setting into an absolute executable path. Blanks and one pair of surrounding
 * quotes are stripped. A bare name goes through the PATH search, and anything with a folder part
 * is mapped to a host path that must be an executable file.
 */
#include "ProgramLookup.h"

#include "DriveTable.h"
#include "FilePaths.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace ProgramLookup {

namespace {

QString Unquoted(QString text)
{
    text = text.trimmed();
    // The size check keeps a lone quote from being stripped; text inside the quotes is trimmed
    // again.
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        text = text.mid(1, text.size() - 2).trimmed();
    return text;
}

bool HasFolder(const QString &path)
{
    for (const QChar ch : path) {
        if (FilePaths::IsSeparator(ch))
            return true;
    }
    // A drive path counts as having a folder even without a separator.
    return FilePaths::IsDrivePath(path);
}

} // namespace

QString ResolveProgram(const QString &setting)
{
    const QString program = Unquoted(setting);
    if (program.isEmpty())
        return {};
    if (!HasFolder(program))
        return QStandardPaths::findExecutable(program);
    const QString host = HostPath(program);
    if (host.isEmpty())
        return {};
    const QFileInfo info(host);
    if (!info.isFile() || !info.isExecutable())
        return {};
    return info.absoluteFilePath();
}

bool ProgramExists(const QString &setting)
{
    return !ResolveProgram(setting).isEmpty();
}

} // namespace ProgramLookup
