#pragma once

#include <QMap>
#include <QReadWriteLock>
#include <QString>

// Kinds of drives, as the platform reports them.
enum class DriveType { Removable, Fixed, Network, CdRom, Ram, Unknown };

// The table of drive letters and the folders they stand for. Program paths on the phone's card
// are always in drive form (E:\mobile\audio\a.mp3); on systems without drive letters each letter
// names a folder here (a mounted card, a folder the user named in [DRIVES], or a test's temporary
// folder). Letter C stands for the program's work folder unless the table says otherwise.
// Any thread may read the table; it is changed on the user-interface thread (and by tests).
class DriveTable
{
public:
    struct Drive {
        QChar letter;
        QString root;       // host folder, no trailing separator
        DriveType type = DriveType::Removable;
        QString label;
    };

    // The table every part of the program uses.
    static DriveTable &Instance();

    void setDrive(QChar letter, const QString &hostFolder, DriveType type = DriveType::Removable,
                  const QString &label = {});
    void removeDrive(QChar letter);
    // Drops every drive, C included (C falls back to the work folder).
    void clear();
    QList<Drive> drives() const;

    // The host folder of a letter; empty when the letter is not assigned.
    QString root(QChar letter) const;

    // The host path for a program path. Drive paths are mapped through the table (backslashes
    // become "/" on systems without drive letters); every other path is a native host path and
    // comes back unchanged. Empty when the path names a letter that is not assigned.
    QString hostPath(const QString &programPath) const;

    // The drive-form path for a host path below a drive's folder ("E:\mobile\a.mp3");
    // empty when the host path is not below that drive.
    QString programPath(QChar letter, const QString &hostPath) const;

private:
    DriveTable() = default;
    QString rootLocked(QChar letter) const;

    mutable QReadWriteLock lock_;
    QMap<QChar, Drive> drives_;
};

// Shorthand for DriveTable::Instance().hostPath(path).
QString HostPath(const QString &programPath);
