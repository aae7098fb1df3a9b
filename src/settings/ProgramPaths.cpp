/*
 * Works out the folders the program uses. OfRunningProgram asks Qt for the executable's folder and
 * the per-user data folder, ChooseProgramFolder picks between them with IsInstalled, and
 * ForFolders passes all three through WithSlash so callers can append file names directly.
 */
#include "settings/ProgramPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString WithSlash(QString folder)
{
    // An empty folder stays empty instead of becoming "/", the filesystem root.
    if (folder.isEmpty())
        return folder;
    // Native separators become "/" first, so on Windows "C:\data" ends as "C:/data/" and the slash
    // test below sees the real last separator.
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace

QString ProgramPaths::settingsFile() const
{
    if (!settingsFileChoice.isEmpty())
        return settingsFileChoice;
    return programFolder + QLatin1String("brindle.ini");
}

ProgramPaths ProgramPaths::ForFolders(const QString &programFolder, const QString &installFolder,
                                      const QString &dataFolder)
{
    return ProgramPaths{WithSlash(programFolder),
                        WithSlash(installFolder),
                        WithSlash(dataFolder.isEmpty() ? programFolder : dataFolder),
                        {}};
}

bool ProgramPaths::IsInstalled(const QString &executableFolder)
{
    const QDir bin(executableFolder);
    // dirName is only the last path component, so any folder named "bin" qualifies when the share
    // folder exists beside it as a directory; a plain file there does not count.
    return bin.dirName() == QLatin1String("bin") && QFileInfo(bin.filePath(QStringLiteral("../share/brindle"))).isDir();
}

QString ProgramPaths::ChooseProgramFolder(const QString &executableFolder, const QString &dataFolder)
{
    const QFileInfo executable(executableFolder);
    if (executable.isDir() && executable.isWritable() && !IsInstalled(executableFolder))
        return WithSlash(executable.absoluteFilePath());
    // Creates the data folder and any missing parents before returning it as the program folder.
    QDir().mkpath(dataFolder);
    return WithSlash(QFileInfo(dataFolder).absoluteFilePath());
}

ProgramPaths ProgramPaths::OfRunningProgram()
{
    const QString installFolder = QCoreApplication::applicationDirPath();
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return ForFolders(ChooseProgramFolder(installFolder, dataFolder), installFolder, dataFolder);
}
