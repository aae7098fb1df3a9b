/*
 * Lists the language files found in a fixed, ordered set of folders, picks a saved language name
 * from that list, and turns a file name back into a path. Find and PathOf walk the folders in the
 * same order, so a name held by several folders resolves to the first one.
 */
#include "i18n/LanguageFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace LanguageFiles {

namespace {

QStringList Folders(const QString &programFolder, const QString &installFolder)
{
    // Each folder is joined directly to a file name, so both arguments must end with "/".
    QStringList folders = {programFolder, installFolder, installFolder + QLatin1String("lang/"),
                           installFolder + QLatin1String("../share/brindle/lang/")};
    // When the program and install folder are the same string, that folder is searched only once.
    folders.removeDuplicates();
    return folders;
}

} // namespace

QStringList Find(const QString &programFolder, const QString &installFolder)
{
    QStringList names;
    QSet<QString> seen;
    for (const QString &folder : Folders(programFolder, installFolder)) {
        const QStringList entries =
            QDir(folder).entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString &name : entries) {
            // The name filter ignores case on some systems only; check the extension ourselves.
            if (!name.toLower().endsWith(QLatin1String(".lng")))
                continue;
            // Case-folded key: "English.lng" found after "english.LNG" is skipped.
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
    return languages.isEmpty() ? name : languages.first();
}

QString PathOf(const QString &programFolder, const QString &installFolder, const QString &fileName)
{
    for (const QString &folder : Folders(programFolder, installFolder)) {
        const QString path = folder + fileName;
        if (QFileInfo(path).isFile())
            return path;
    }
    // Returned even when no folder holds the file, so reading it then fails.
    return programFolder + fileName;
}

} // namespace LanguageFiles
