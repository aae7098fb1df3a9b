#pragma once

#include <QString>

// The folders the program works in. The program folder holds the settings file, the media library
// files and the language files; the install folder holds brindle and the helper programs built
// with it (brindle-aacd, brindle-aacp). Both are host folders ending with "/".
struct ProgramPaths {
    QString programFolder;
    QString installFolder;

    // programFolder + "brindle.ini".
    QString settingsFile() const;

    // Paths for the given folders (a missing trailing "/" is added).
    static ProgramPaths ForFolders(const QString &programFolder, const QString &installFolder);

    // The program folder rule: the executable's folder when it is writable (portable use),
    // otherwise the per-user data folder, which is created when missing.
    static QString ChooseProgramFolder(const QString &executableFolder, const QString &dataFolder);

    // The paths of the running program: QCoreApplication::applicationDirPath() and
    // QStandardPaths::AppDataLocation. Needs the application object.
    static ProgramPaths OfRunningProgram();
};
