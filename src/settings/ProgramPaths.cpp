#include "settings/ProgramPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString WithSlash(QString folder)
{
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace

QString ProgramPaths::settingsFile() const
{
    return programFolder + QLatin1String("brindle.ini");
}

ProgramPaths ProgramPaths::ForFolders(const QString &programFolder, const QString &installFolder)
{
    return ProgramPaths{WithSlash(programFolder), WithSlash(installFolder)};
}

QString ProgramPaths::ChooseProgramFolder(const QString &executableFolder, const QString &dataFolder)
{
    const QFileInfo executable(executableFolder);
    if (executable.isDir() && executable.isWritable())
        return WithSlash(executable.absoluteFilePath());
    QDir().mkpath(dataFolder);
    return WithSlash(QFileInfo(dataFolder).absoluteFilePath());
}

ProgramPaths ProgramPaths::OfRunningProgram()
{
    const QString installFolder = QCoreApplication::applicationDirPath();
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return ForFolders(ChooseProgramFolder(installFolder, dataFolder), installFolder);
}
