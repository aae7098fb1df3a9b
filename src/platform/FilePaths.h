#pragma once

#include <QString>

// Name helpers for program paths. Both "\" and "/" separate folders, so the same helpers serve
// card paths in drive form (E:\mobile\audio\a.mp3) and native host paths (/home/ann/a.mp3).
namespace FilePaths {

bool IsSeparator(QChar ch);

// "E:\mobile\a.mp3" -> "a.mp3"; the whole text when it has no separator or drive.
QString FileNamePart(const QString &path);
QStringView FileNameView(QStringView path);
// Everything up to and including the last separator (or the drive's colon).
QString FolderPart(const QString &path);
// The extension with its dot, as written: "SONG.MP3" -> ".MP3"; empty when there is none.
QString Extension(const QString &path);
// The extension lower-cased: ".mp3".
QString LowerExtension(const QString &path);
// The path with its extension replaced (newExtension includes the dot).
QString ChangeExtension(const QString &path, const QString &newExtension);

// True for a drive path: a letter and a colon at the start (E:\..., c:\temp.wav).
bool IsDrivePath(const QString &path);
// "E:" for a drive path, empty otherwise.
QString DrivePart(const QString &path);
// True when the path lies on the drive with the given letter (letter case ignored).
bool IsOnDrive(const QString &path, QChar driveLetter);
// The folder with a backslash added when it does not end with one (card paths use backslashes).
QString WithTrailingBackslash(const QString &folder);

} // namespace FilePaths
