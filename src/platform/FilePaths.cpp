/*
 * Splits program and host paths into drive, folder, file name and extension, taking both "\" and
 * "/" as separators and a colon at index 1 as the end of a drive part.
 */
#include "FilePaths.h"

namespace FilePaths {

bool IsSeparator(QChar ch)
{
    return ch == u'\\' || ch == u'/';
}

namespace {

// Index of the first character of the file name part.
qsizetype NameStart(QStringView path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar ch = path.at(i);
        // A colon at index 1 ends the drive, so the name of "E:a.mp3" starts at index 2.
        if (IsSeparator(ch) || (ch == u':' && i == 1))
            return i + 1;
    }
    return 0;
}

// Index of the extension's dot within the file name part, or -1.
qsizetype ExtensionDot(const QString &path)
{
    const qsizetype start = NameStart(path);
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot in a folder name does not count: "C:\dir.v2\file" has no extension, while
    // "E:\music\a.mp3" gives ".mp3" and ".hidden" is all extension.
    return dot >= start ? dot : -1;
}

} // namespace

QString FileNamePart(const QString &path)
{
    return path.mid(NameStart(path));
}

QStringView FileNameView(QStringView path)
{
    return path.mid(NameStart(path));
}

QString FolderPart(const QString &path)
{
    return path.left(NameStart(path));
}

QString Extension(const QString &path)
{
    const qsizetype dot = ExtensionDot(path);
    return dot < 0 ? QString() : path.mid(dot);
}

QString LowerExtension(const QString &path)
{
    return Extension(path).toLower();
}

QString ChangeExtension(const QString &path, const QString &newExtension)
{
    const qsizetype dot = ExtensionDot(path);
    // Without an extension the new one is appended.
    return (dot < 0 ? path : path.left(dot)) + newExtension;
}

bool IsDrivePath(const QString &path)
{
    // Only ASCII letters count, so a non-ASCII letter before a colon is not a drive.
    return path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter() && path.at(0).unicode() < 128;
}

QString DrivePart(const QString &path)
{
    return IsDrivePath(path) ? path.left(2) : QString();
}

bool IsOnDrive(const QString &path, QChar driveLetter)
{
    return IsDrivePath(path) && path.at(0).toLower() == driveLetter.toLower();
}

QString WithTrailingBackslash(const QString &folder)
{
    if (folder.endsWith(u'\\'))
        return folder;
    return folder + u'\\';
}

} // namespace FilePaths
