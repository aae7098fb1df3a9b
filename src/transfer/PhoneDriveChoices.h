#pragma once

#include "platform/DriveTable.h"

#include <QList>
#include <QString>

// An entry of the phone-drive selector: the letter and what the user reads to recognise the
// drive, "E:  PHONE  (/media/ann/PHONE)".
struct DriveChoice
{
    QChar letter;
    QString caption;
};

// The drives the phone-drive selector offers, by letter: those of the offered types, never
// C (the program's work folder) nor the floppy letters A and B.
QList<DriveChoice> PhoneDriveChoices(const QList<DriveTable::Drive> &drives, const QList<DriveType> &offered);

// The offered types: removable drives only, or every kind the selector knows.
QList<DriveType> OfferedDriveTypes(bool onlyRemovableDevices);
