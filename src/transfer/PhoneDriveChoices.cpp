/*
 * Turns the system's drive list into the phone-drive selector's entries, each with its upper-case
 * letter and a caption built from the letter, the label if there is one, and the root path in
 * native separators.
 */
#include "PhoneDriveChoices.h"

#include <QDir>

#include <algorithm>

QList<DriveChoice> PhoneDriveChoices(const QList<DriveTable::Drive> &drives, const QList<DriveType> &offered)
{
    QList<DriveChoice> choices;
    for (const DriveTable::Drive &drive : drives) {
        const QChar letter = drive.letter.toUpper();
        // Every letter before D fails this test, so A, B and C never appear.
        if (letter < u'D' || letter > u'Z' || !offered.contains(drive.type))
            continue;
        QString caption = QString(letter) + QLatin1String(":  ");
        if (!drive.label.isEmpty())
            caption += drive.label + QLatin1String("  ");
        caption += u'(' + QDir::toNativeSeparators(drive.root) + u')';
        choices.append({letter, caption});
    }
    // The entries are ordered by letter whatever order the drives came in.
    std::sort(choices.begin(), choices.end(),
              [](const DriveChoice &a, const DriveChoice &b) { return a.letter < b.letter; });
    return choices;
}

QList<DriveType> OfferedDriveTypes(bool onlyRemovableDevices)
{
    if (onlyRemovableDevices)
        return {DriveType::Removable};
    return {DriveType::Removable, DriveType::Fixed, DriveType::Network, DriveType::CdRom, DriveType::Ram};
}
