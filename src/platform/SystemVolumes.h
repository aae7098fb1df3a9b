#pragma once

#include "DriveTable.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// The mounted volumes of the machine and the drive letters they get. On systems without drive
// letters each volume a user could pick as the phone gets a letter from D to Z: entries of the
// [DRIVES] section keep theirs, removable volumes come first, then the others, each group in
// mount order, and a volume keeps its letter for as long as it stays mounted.

struct Volume
{
    QString root;  // mount folder, no trailing separator
    QString label; // volume label, may be empty
    DriveType type = DriveType::Unknown;
};

// Where the mounted volumes come from: the system, or a test's script.
using VolumeSource = std::function<QList<Volume>()>;

// The mounted volumes in mount order (QStorageInfo, with removability from /sys/block),
// without the system's own pseudo and housekeeping mounts.
QList<Volume> MountedVolumes();

// The two judgements MountedVolumes makes about each mount, open to tests:
// whether a mount is one a user could pick (not a pseudo or housekeeping mount), and its type.
// `sysFolder` is the kernel's device tree (/sys) that tells removable disks apart.
bool IsUserVolume(const QString &root, const QByteArray &fileSystemType);
DriveType VolumeType(const QByteArray &fileSystemType, const QByteArray &device,
                     const QString &sysFolder = QStringLiteral("/sys"));

// Brings the system drives of `table` up to date with `volumes`: letters of volumes no longer
// mounted are dropped, new volumes get the lowest free letters (removable ones first). Drives
// named in [DRIVES] (or set by tests) are never touched, and a volume whose folder such a drive
// already names gets no second letter.
void AssignDriveLetters(DriveTable &table, const QList<Volume> &volumes);

// Free and total bytes of the volume behind a letter of the program's drive table; -1 when the
// letter is not assigned or cannot be measured.
qint64 DriveFreeBytes(QChar letter);
qint64 DriveTotalBytes(QChar letter);
// Free bytes of a drive by letter, -1 when it cannot be measured: DriveFreeBytes, or a test's own.
using DriveSpaceSource = std::function<qint64(QChar letter)>;

// Whether the folder behind a letter is still there (for a system drive: still mounted).
// A scan checks it before trusting that a missing file is really gone.
bool DriveIsReachable(QChar letter);
