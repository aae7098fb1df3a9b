/*
 * Turns a program setting into a host executable path, using the drive table for drive-form paths
 * and PATH for bare names.
 */
#include "ExecutablePath.h"

#include "DriveTable.h"
#include "FilePaths.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace ExecutablePath {

QString Unquoted(const QString &setting)
{
    QString text = setting.trimmed();
    // Each end loses at most one quote, checked separately, so an unmatched quote is dropped too.
    if (text.startsWith(u'"'))
        text.remove(0, 1);
    if (text.endsWith(u'"'))
        text.chop(1);
    return text;
}

QString Resolve(const QString &setting)
{
    const QString name = Unquoted(setting);
    if (name.isEmpty())
        return {};

    QString candidate;
    // A drive path is mapped through the table, a path with a separator is taken as is, and only a
    // bare name goes to the PATH lookup, which returns its own result.
    if (FilePaths::IsDrivePath(name))
        candidate = HostPath(name);
    else if (name.contains(u'/') || name.contains(u'\\'))
        candidate = name;
    else
        return QStandardPaths::findExecutable(name);

    if (candidate.isEmpty())
        return {};
    const QFileInfo info(candidate);
    if (!info.isFile() || !info.isExecutable())
        return {};
    return info.absoluteFilePath();
}

bool Exists(const QString &setting)
{
    return !Resolve(setting).isEmpty();
}

} // namespace ExecutablePath
