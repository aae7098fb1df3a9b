/*
 * Reads [DRIVES] entries into a drive table, keeping only single-letter keys from C to Z whose
 * folder is not empty after home expansion.
 */
#include "settings/DriveSection.h"

#include "platform/DriveTable.h"
#include "platform/IniFile.h"
#include "settings/SettingsKeys.h"

#include <QDir>

namespace DriveSection {

namespace {

QString ExpandHome(const QString &folder)
{
    if (folder == QLatin1String("~"))
        return QDir::homePath();
    // "~/music" becomes the home folder followed by "/music"; mid(1) keeps the slash.
    if (folder.startsWith(QLatin1String("~/")))
        return QDir::homePath() + folder.mid(1);
    return folder;
}

} // namespace

int Load(const IniFile &ini, DriveTable &table)
{
    int taken = 0;
    for (const QString &key : ini.keys(SettingsKeys::kDrives)) {
        if (key.size() != 1)
            continue;
        // Lower-case keys count too: "e" is taken as E.
        const QChar letter = key.at(0).toUpper();
        if (letter < u'C' || letter > u'Z')
            continue;
        const QString folder = ExpandHome(ini.readString(SettingsKeys::kDrives, key));
        if (folder.isEmpty())
            continue;
        // C, the work folder, counts as fixed; every other letter counts as removable.
        table.setDrive(letter, folder, letter == u'C' ? DriveType::Fixed : DriveType::Removable);
        ++taken;
    }
    return taken;
}

int LoadFromFile(const QString &settingsFile)
{
    IniFile ini(settingsFile);
    ini.load();
    return Load(ini, DriveTable::Instance());
}

} // namespace DriveSection
