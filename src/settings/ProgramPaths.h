#pragma once

#include <QString>

// The folders the program works in. The program folder holds the settings file, the media library
// files and the language files; the install folder holds brindle and the helper programs built
// with it (brindle-aacd, brindle-aacp); the data folder is the per-user data folder, where the
// demo card is made. All three are host folders ending with "/".
struct ProgramPaths
{
    QString programFolder;
    QString installFolder;
    QString dataFolder;
    // A settings file chosen on the command line (a host path); empty for the program folder's.
    QString settingsFileChoice;

    // settingsFileChoice when set, otherwise programFolder + "brindle.ini".
    QString settingsFile() const;

    // Paths for the given folders (a missing trailing "/" is added); the data folder is the
    // program folder unless given.
    static ProgramPaths ForFolders(const QString &programFolder, const QString &installFolder,
                                   const QString &dataFolder = {});

    // The program folder rule: the executable's folder when it is writable (portable use) and
    // the program is not installed, otherwise the per-user data folder, which is created when
    // missing. An installed program (see IsInstalled) keeps its files out of its bin folder even
    // when that folder is writable, as it is for root or under a prefix in the home folder.
    static QString ChooseProgramFolder(const QString &executableFolder, const QString &dataFolder);

    // Whether the executable's folder is the bin folder of an installation: "bin" with the
    // program's shared files in ../share/brindle beside it.
    static bool IsInstalled(const QString &executableFolder);

    // The paths of the running program: QCoreApplication::applicationDirPath() and
    // QStandardPaths::AppDataLocation. Needs the application object.
    static ProgramPaths OfRunningProgram();
};
