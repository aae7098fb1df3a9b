#pragma once

#include <QMap>
#include <QReadWriteLock>
#include <QString>

#include <optional>

// Kinds of drives, as the platform reports them.
enum class DriveType { Removable, Fixed, Network, CdRom, Ram, Unknown };

// Who put a drive into the table: named by the user in [DRIVES] (or by a test), or assigned
// to a mounted volume by the system (AssignDriveLetters). Only system drives follow the
// mounted volumes; named drives stay until they are removed.
enum class DriveOrigin { Named, System };

// The table of drive letters and the folders they stand for. Program paths on the phone's card
// are always in drive form (E:\mobile\audio\a.mp3); on systems without drive letters each letter
// names a folder here (a mounted card, a folder the user named in [DRIVES], or a test's temporary
// folder). Letter C stands for the program's work folder unless the table says otherwise.
// Any thread may read the table; it is changed on the user-interface thread (and by tests).
class DriveTable
{
public:
    struct Drive
    {
        QChar letter;
        QString root; // host folder, no trailing separator
        DriveType type = DriveType::Removable;
        QString label;
        DriveOrigin origin = DriveOrigin::Named;
    };

    // The table every part of the program uses.
    static DriveTable &Instance();

    void setDrive(QChar letter, const QString &hostFolder, DriveType type = DriveType::Removable,
                  const QString &label = {}, DriveOrigin origin = DriveOrigin::Named);
    // Replaces every system drive with `systemDrives` in one step (each is marked System).
    // A letter that a named drive holds keeps that drive.
    void replaceSystemDrives(const QList<Drive> &systemDrives);
    void removeDrive(QChar letter);
    // Drops every drive, C included (C falls back to the work folder).
    void clear();
    QList<Drive> drives() const;
    // The drive of a letter, if the table holds one (C's work-folder fallback is no entry).
    std::optional<Drive> drive(QChar letter) const;

    // The host folder of a letter; empty when the letter is not assigned.
    QString root(QChar letter) const;

    // The host path for a program path. Drive paths are mapped through the table (backslashes
    // become "/" on systems without drive letters); every other path is a native host path and
    // comes back unchanged. Empty when the path names a letter that is not assigned.
    QString hostPath(const QString &programPath) const;

    // The drive-form path for a host path below a drive's folder ("E:\mobile\a.mp3");
    // empty when the host path is not below that drive.
    QString programPath(QChar letter, const QString &hostPath) const;

    // While an object of this class lives, drive C names `hostFolder` for the paths the creating
    // thread maps (on every system), instead of the table's C. A conversion job keeps its work
    // files apart from other jobs and other processes this way, under the same drive paths.
    class ThreadDriveC
    {
    public:
        explicit ThreadDriveC(const QString &hostFolder);
        ~ThreadDriveC();
        ThreadDriveC(const ThreadDriveC &) = delete;
        ThreadDriveC &operator=(const ThreadDriveC &) = delete;

    private:
        QString previous_;
    };

private:
    DriveTable() = default;
    QString rootLocked(QChar letter) const;

    mutable QReadWriteLock lock_;
    QMap<QChar, Drive> drives_;
};

// Shorthand for DriveTable::Instance().hostPath(path).
QString HostPath(const QString &programPath);
