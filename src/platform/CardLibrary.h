#pragma once

#include "SystemVolumes.h"

#include <QString>

#include <memory>

class DriveTable;

// The card library: tells whether the phone's memory card is attached and on which drive.
// Called on the user-interface thread only.
class CardLibrary
{
public:
    virtual ~CardLibrary() = default;

    // Called with 0. 1: a card is attached; 0: none is; any other value means neither.
    virtual quint8 connect(int argument) = 0;
    // Called with '0' right after connect returned 1: the card's drive letter.
    virtual char disk(char argument) = 0;
};

// The built-in probe: a card is attached when a removable drive of `table` (never C, never a
// fixed, network, CD-ROM or RAM drive) holds the folder iTunes/iTunes_Control or the folder
// mobile (names compared without regard to case). Each connect call first brings the table's
// system drives up to date from `volumes`. disk gives the letter of the first such drive.
class BuiltInCardProbe : public CardLibrary
{
public:
    BuiltInCardProbe(DriveTable &table, VolumeSource volumes);

    quint8 connect(int argument) override;
    char disk(char argument) override;

private:
    DriveTable &table_;
    VolumeSource volumes_;
    char letter_ = 0;
};

// The shared library CardProbe (libCardProbe.so, CardProbe.dll, ...) in `programFolder` when
// it is there and exports both connect and disk itself; the built-in probe otherwise.
std::unique_ptr<CardLibrary> OpenCardLibrary(const QString &programFolder, DriveTable &table, VolumeSource volumes);
