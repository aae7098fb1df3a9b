#pragma once

#include <QString>
#include <QStringList>

class TrackTable;

// The media library between runs: eight text files in the program folder, one column each
// (MediaDB.db0 Artist, db1 Title, db2 Album, db3 Size, db4 Time, db5 BitRate, db6 UID,
// db7 FileName), line k of every file belonging to row k. UTF-8, every line ended by CR LF.
// User-interface thread.
namespace MediaLibraryFiles {

// The eight file names, db0 to db7, and the column each holds.
QStringList FileNames();
QStringList Columns();

struct LoadResult
{
    bool loaded = false;     // at least one of the files was there
    bool repaired = false;   // the files disagreed and were evened out
    bool unreadable = false; // a file is there but could not be read (do not write over it)
    QString message;         // for the user when repaired or unreadable; empty otherwise
};

// Replaces the columns of `media` with the files in `folder` (a host folder ending with "/"),
// after finishing a save that was killed part way (AtomicFile::CompleteWriteAll).
// No files at all: the library stays empty and nothing is reported. Files that are missing or
// shorter than the longest are padded at the end, so no row is lost: empty text, "0:0" for Time,
// "0" for Size, BitRate and UID; the result then says the library was repaired.
LoadResult Load(TrackTable &media, const QString &folder);

// Writes all eight files from `media`, replacing them together (AtomicFile::WriteAll): when any
// cannot be written the old files all stay, and a save killed part way is finished by the next
// Load, so the files never mix two saves. A line break inside a value becomes a blank, so rows stay aligned.
bool Save(const TrackTable &media, const QString &folder, QString *error = nullptr);

// The text of the repair notice.
QString RepairedText();

} // namespace MediaLibraryFiles
