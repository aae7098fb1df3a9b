/*
 * Supplies the default encoder paths for each platform and runs first-run discovery. On Windows it
 * first copies missing programs from fixed system places. It then checks each of the three encoder
 * settings and opens the setup helper from the program folder when the helper exists and an opener
 * is given. Discovery only reports; the settings are left as they are.
 */
#include "settings/EncoderDiscovery.h"

#include "platform/ExecutablePath.h"
#include "platform/OpenWithSystem.h"
#include "settings/Settings.h"

#include <QFile>
#include <QStandardPaths>

namespace {

#ifdef Q_OS_WIN
// Copies `source` over the program named by `setting` when that program is missing. Copy
// failures are ignored: discovery only helps, the user can still set the path by hand.
void CopyWhenMissing(const QString &setting, const QString &source)
{
    if (ExecutablePath::Exists(setting) || !QFile::exists(source))
        return;
    // Removes any file at the setting's path first, since QFile::copy does not overwrite an
    // existing file.
    QFile::remove(setting);
    QFile::copy(source, setting);
}
#endif

} // namespace

void OpenFileWithSystem(const QString &hostPath)
{
    OpenWithSystem(hostPath);
}

QString DefaultLamePath(const ProgramPaths &paths)
{
#ifdef Q_OS_WIN
    return paths.programFolder + QLatin1String("lame.exe");
#else
    // Outside Windows a lame found on the PATH wins; otherwise the program folder's copy is named
    // even when it is absent.
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("lame"));
    return onPath.isEmpty() ? paths.programFolder + QLatin1String("lame") : onPath;
#endif
}

QString DefaultAacdPath(const ProgramPaths &paths)
{
#ifdef Q_OS_WIN
    return paths.programFolder + QLatin1String("AACD.exe");
#else
    return paths.installFolder + QLatin1String("brindle-aacd");
#endif
}

QString DefaultAacpPath(const ProgramPaths &paths)
{
#ifdef Q_OS_WIN
    return paths.programFolder + QLatin1String("AACP.exe");
#else
    return paths.installFolder + QLatin1String("brindle-aacp");
#endif
}

QString SetupHelperName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("setup.bat");
#else
    return QStringLiteral("setup.sh");
#endif
}

EncoderDiscovery DiscoverEncoders(const Settings &settings, const ProgramPaths &paths, const OpenFileFunction &openFile)
{
#ifdef Q_OS_WIN
    // Falls back to C:\Windows when SystemRoot is unset.
    const QString windows = qEnvironmentVariable("SystemRoot", QStringLiteral("C:\\Windows"));
    CopyWhenMissing(settings.lame, QStringLiteral("C:\\Program Files\\K-Lite Codec Pack\\lame\\lame.exe"));
    CopyWhenMissing(settings.aacd, windows + QLatin1String("\\aacd.dll"));
    CopyWhenMissing(settings.aacp, windows + QLatin1String("\\aacp.dll"));
#endif
    EncoderDiscovery found;
    found.lameFound = ExecutablePath::Exists(settings.lame);
    found.aacdFound = ExecutablePath::Exists(settings.aacd);
    found.aacpFound = ExecutablePath::Exists(settings.aacp);
    const QString helper = paths.programFolder + SetupHelperName();
    // With an empty opener the helper is not opened and setupStarted stays false.
    if (QFile::exists(helper) && openFile) {
        openFile(helper);
        found.setupStarted = true;
    }
    return found;
}
