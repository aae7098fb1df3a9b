#pragma once

#include <QString>

class DriveTable;
class IniFile;

// The [DRIVES] section of the settings file: each key a drive letter, each value the host
// folder that letter stands for (E=/media/ann/CARD). Entries count as removable drives (the
// user named them as a card); C, the converter's work folder, counts as a fixed drive. Letters
// A and B (floppy drives) and empty values are skipped; a leading "~" means the home folder.
// The section is only read: the settings writer never touches it.
namespace DriveSection {

// Puts the entries into `table`; returns how many were taken.
int Load(const IniFile &ini, DriveTable &table);
// Reads the settings file at `settingsFile` into the program's drive table.
int LoadFromFile(const QString &settingsFile);

} // namespace DriveSection
