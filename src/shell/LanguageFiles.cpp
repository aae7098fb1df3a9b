/*
 * Finds the language files (*.lng) in the program folder, the install folder and two language
 * folders relative to it, and resolves a file name to a path. Find walks the folders in Folders'
 * order and keeps the first file of each case-folded name, so a file in an earlier folder hides
 * one of the same name further on.
 */
#include "LanguageFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace LanguageFiles {

namespace {

QStringList Folders(const ShellPaths &paths)
{
    QStringList folders = {paths.programFolder, paths.installFolder, paths.installFolder + QLatin1String("lang/"),
                           paths.installFolder + QLatin1String("../share/brindle/lang/")};
    // When the program folder and the install folder are the same path, it is listed only once.
    folders.removeDuplicates();
    return folders;
}

} // namespace

QStringList Find(const ShellPaths &paths)
{
    QStringList names;
    QSet<QString> seen;
    for (const QString &folder : Folders(paths)) {
        const QStringList entries =
            QDir(folder).entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString &name : entries) {
            // The name filter ignores case on some systems only; check the extension ourselves.
            if (!name.toLower().endsWith(QLatin1String(".lng")))
                continue;
            const QString key = name.toCaseFolded();
            if (seen.contains(key))
                continue;
            seen.insert(key);
            names << name;
        }
    }
    return names;
}

QString Select(const QStringList &languages, const QString &name)
{
    for (const QString &entry : languages) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    // With no case-insensitive match, the first language is chosen, or the asked name itself when
    // the list is empty.
    return languages.isEmpty() ? name : languages.first();
}

QString PathOf(const ShellPaths &paths, const QString &fileName)
{
    for (const QString &folder : Folders(paths)) {
        const QString path = folder + fileName;
        if (QFileInfo(path).isFile())
            return path;
    }
    // A file found in none of the folders still gets a path in the program folder.
    return paths.programFolder + fileName;
}

} // namespace LanguageFiles
