/*
 * Keeps one shared map from upper-cased letters to host folders under a read-write lock, and maps
 * drive-form program paths to host paths and back. Changes take the write lock; lookups take the
 * read lock and share rootLocked to decide a letter's folder. A thread-local folder set by
 * ThreadDriveC overrides C for its own thread only, so it is read without the lock.
 */
#include "DriveTable.h"

#include "FilePaths.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// Drive C of the calling thread while a ThreadDriveC lives; empty otherwise.
thread_local QString threadDriveC;

// Map keys are upper-case, so 'e' and 'E' find the same entry.
QChar Normalised(QChar letter)
{
    return letter.toUpper();
}

QString WithoutTrailingSeparator(QString folder)
{
    // Stops at one character, so "/" stays "/" while "/media/card//" becomes "/media/card".
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder;
}

// A table entry: the letter upper-cased, the folder with "/" separators and no trailing one.
DriveTable::Drive MakeDrive(QChar letter, const QString &hostFolder, DriveType type, const QString &label,
                            DriveOrigin origin)
{
    return {Normalised(letter), WithoutTrailingSeparator(QDir::fromNativeSeparators(hostFolder)), type, label, origin};
}

} // namespace

DriveTable &DriveTable::Instance()
{
    static DriveTable table;
    return table;
}

void DriveTable::setDrive(QChar letter, const QString &hostFolder, DriveType type, const QString &label,
                          DriveOrigin origin)
{
    QWriteLocker locker(&lock_);
    const Drive drive = MakeDrive(letter, hostFolder, type, label, origin);
    drives_.insert(drive.letter, drive);
}

void DriveTable::replaceSystemDrives(const QList<Drive> &systemDrives)
{
    QWriteLocker locker(&lock_);
    for (auto it = drives_.begin(); it != drives_.end();)
        it = it->origin == DriveOrigin::System ? drives_.erase(it) : std::next(it);
    // Old system drives are gone first, so a letter still held here is a named drive; among
    // duplicate letters the first wins.
    for (const Drive &system : systemDrives) {
        const Drive drive = MakeDrive(system.letter, system.root, system.type, system.label, DriveOrigin::System);
        if (!drives_.contains(drive.letter)) // named meanwhile: the user's choice wins
            drives_.insert(drive.letter, drive);
    }
}

void DriveTable::removeDrive(QChar letter)
{
    QWriteLocker locker(&lock_);
    drives_.remove(Normalised(letter));
}

void DriveTable::clear()
{
    QWriteLocker locker(&lock_);
    drives_.clear();
}

QList<DriveTable::Drive> DriveTable::drives() const
{
    QReadLocker locker(&lock_);
    return drives_.values();
}

std::optional<DriveTable::Drive> DriveTable::drive(QChar letter) const
{
    QReadLocker locker(&lock_);
    const auto it = drives_.constFind(Normalised(letter));
    if (it == drives_.constEnd())
        return std::nullopt;
    return *it;
}

QString DriveTable::root(QChar letter) const
{
    QReadLocker locker(&lock_);
    return rootLocked(letter);
}

// Takes no lock itself, so root and hostPath lock once and call it under their read lock. Order:
// this thread's C override, the table, then off Windows the cache folder for C, created if
// missing.
QString DriveTable::rootLocked(QChar letter) const
{
    const QChar key = Normalised(letter);
    if (key == u'C' && !threadDriveC.isEmpty())
        return threadDriveC;
    const auto it = drives_.constFind(key);
    if (it != drives_.constEnd())
        return it->root;
#ifndef Q_OS_WIN
    if (key == u'C') {
        // The program's work folder stands for C: (the converter's temporary files live there).
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QDir().mkpath(cache);
        return cache;
    }
#endif
    return {};
}

QString DriveTable::hostPath(const QString &programPath) const
{
    if (!FilePaths::IsDrivePath(programPath))
        return programPath;
#ifdef Q_OS_WIN
    // On Windows drive paths are host paths already; only C under an active ThreadDriveC is
    // redirected.
    if (threadDriveC.isEmpty() || Normalised(programPath.at(0)) != u'C')
        return programPath;
#endif
    QReadLocker locker(&lock_);
    const QString root = rootLocked(programPath.at(0));
    if (root.isEmpty())
        return {};
    // Example: E mapped to "/media/card" and "E:\mobile\a.mp3" give rest "/mobile/a.mp3" and
    // "/media/card/mobile/a.mp3"; "E:" alone gives the root, and "E:a.mp3" gets a leading "/".
    QString rest = programPath.mid(2);
    rest.replace(u'\\', u'/');
    if (rest.isEmpty())
        return root;
    if (!rest.startsWith(u'/'))
        rest.prepend(u'/');
    return root == QLatin1String("/") ? rest : root + rest;
}

QString DriveTable::programPath(QChar letter, const QString &hostPath) const
{
    const QString root = this->root(letter);
    if (root.isEmpty())
        return {};
    const QString path = QDir::fromNativeSeparators(hostPath);
    QString rest;
    if (path == root)
        rest = QString();
    else if (path.startsWith(root + u'/') || root == QLatin1String("/"))
        rest = path.mid(root == QLatin1String("/") ? 1 : root.size() + 1);
    else
        return {};
    rest.replace(u'/', u'\\');
    return QString(Normalised(letter)) + QLatin1String(":\\") + rest;
}

// Saving the previous value and restoring it in the destructor lets these objects nest on one
// thread.
DriveTable::ThreadDriveC::ThreadDriveC(const QString &hostFolder)
    : previous_(threadDriveC)
{
    threadDriveC = WithoutTrailingSeparator(QDir::fromNativeSeparators(hostFolder));
}

DriveTable::ThreadDriveC::~ThreadDriveC()
{
    threadDriveC = previous_;
}

QString HostPath(const QString &programPath)
{
    return DriveTable::Instance().hostPath(programPath);
}
