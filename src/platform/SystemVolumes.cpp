#include "SystemVolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>

namespace {

bool IsUnder(const QString &path, QLatin1String folder)
{
    return path == folder || (path.startsWith(folder) && path.at(folder.size()) == u'/');
}

QString WithoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QByteArray ReadSysValue(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(64).trimmed();
}

// Whether the disk behind a block device can be taken out: the kernel says so, or the disk
// hangs off a USB bus (card readers, phones as USB storage) or an SD/MMC host. A soldered-in
// eMMC reports the card type "MMC" and counts as fixed.
bool IsRemovableDisk(const QString &deviceName, const QString &sysFolder)
{
    const QString sysRoot = QFileInfo(sysFolder).canonicalFilePath();
    QString node = QFileInfo(sysFolder + QLatin1String("/class/block/") + deviceName).canonicalFilePath();
    if (node.isEmpty() || sysRoot.isEmpty())
        return false;
    // A partition's folder sits inside its disk's folder.
    if (QFileInfo::exists(node + QLatin1String("/partition")))
        node = QFileInfo(node).path();
    if (ReadSysValue(node + QLatin1String("/removable")) == "1")
        return true;
    const QStringList parts = node.mid(sysRoot.size()).split(u'/', Qt::SkipEmptyParts);
    const bool onUsb = std::any_of(parts.begin(), parts.end(),
                                   [](const QString &part) { return part.startsWith(QLatin1String("usb")); });
    if (onUsb)
        return true;
    const bool onMmc = std::any_of(parts.begin(), parts.end(),
                                   [](const QString &part) { return part.startsWith(QLatin1String("mmc")); });
    return onMmc && ReadSysValue(node + QLatin1String("/device/type")) != "MMC";
}

} // namespace

bool IsUserVolume(const QString &root, const QByteArray &fileSystemType)
{
    static const QSet<QByteArray> pseudo{
        "autofs",     "binfmt_misc", "bpf",      "cgroup",   "cgroup2",         "configfs",
        "debugfs",    "devpts",      "devtmpfs", "efivarfs", "fusectl",         "hugetlbfs",
        "mqueue",     "nsfs",        "proc",     "pstore",   "rootfs",          "rpc_pipefs",
        "securityfs", "selinuxfs",   "sysfs",    "tracefs",  "fuse.gvfsd-fuse", "fuse.portal",
    };
    static const QSet<QByteArray> layered{"overlay", "aufs", "fuse-overlayfs", "fuse.fuse-overlayfs"};
    const QByteArray type = fileSystemType.toLower();
    if (root.isEmpty() || pseudo.contains(type))
        return false;
    if (root == QLatin1String("/"))
        return true;
    // Container layers are only a disk of their own when they are the whole system.
    if (layered.contains(type))
        return false;
    if (IsUnder(root, QLatin1String("/run/media")))
        return true;
    for (const char *folder :
         {"/proc", "/sys", "/dev", "/run", "/boot", "/snap", "/var/lib", "/var/snap", "/var/run", "/var/lock"}) {
        if (IsUnder(root, QLatin1String(folder)))
            return false;
    }
    return true;
}

DriveType VolumeType(const QByteArray &fileSystemType, const QByteArray &device, const QString &sysFolder)
{
    static const QSet<QByteArray> network{
        "9p",         "afs",       "ceph",      "cifs",           "davfs",    "fuse.davfs2",
        "fuse.sshfs", "sshfs",     "glusterfs", "fuse.glusterfs", "lustre",   "ncpfs",
        "nfs",        "nfs4",      "smb3",      "smbfs",          "virtiofs", "fuse.rclone",
        "fuse.s3fs",  "fuse.ceph", "coda",      "gfs2",           "ocfs2",    "orangefs",
    };
    const QByteArray type = fileSystemType.toLower();
    const QString devicePath = QString::fromLocal8Bit(device);
    QString deviceName;
    if (devicePath.startsWith(QLatin1String("/dev/"))) {
        // Follow /dev/disk/by-... and /dev/mapper links to the kernel's own name.
        const QString real = QFileInfo(devicePath).canonicalFilePath();
        deviceName = QFileInfo(real.isEmpty() ? devicePath : real).fileName();
    }

    if (type == "iso9660" || type == "udf" || deviceName.startsWith(QLatin1String("sr")))
        return DriveType::CdRom;
    if (network.contains(type) || device.startsWith("//"))
        return DriveType::Network;
    if (type == "tmpfs" || type == "ramfs")
        return DriveType::Ram;
    if (!deviceName.isEmpty() && IsRemovableDisk(deviceName, sysFolder))
        return DriveType::Removable;
    return DriveType::Fixed;
}

QList<Volume> MountedVolumes()
{
    QList<Volume> volumes;
    QHash<QString, qsizetype> byRoot;
    for (const QStorageInfo &info : QStorageInfo::mountedVolumes()) {
        const QString root = WithoutTrailingSlash(QDir::fromNativeSeparators(info.rootPath()));
        const QByteArray type = info.fileSystemType();
        if (!IsUserVolume(root, type) || !QFileInfo(root).isDir())
            continue; // pseudo mounts, and files bind-mounted over files
        Volume volume{root, info.name(), VolumeType(type, info.device())};
        // A folder mounted over again shows the later mount, at the earlier place.
        const auto seen = byRoot.constFind(root);
        if (seen != byRoot.constEnd()) {
            volumes[*seen] = volume;
        } else {
            byRoot.insert(root, volumes.size());
            volumes.append(volume);
        }
    }
    return volumes;
}

void AssignDriveLetters(DriveTable &table, const QList<Volume> &volumes)
{
    const QList<DriveTable::Drive> current = table.drives();
    QSet<QChar> taken;
    QSet<QString> namedRoots;
    QHash<QString, QChar> systemLetters;
    for (const DriveTable::Drive &drive : current) {
        if (drive.origin == DriveOrigin::Named) {
            taken.insert(drive.letter);
            namedRoots.insert(QDir::cleanPath(drive.root));
            // A named folder may be a link to the mount point.
            const QString real = QFileInfo(drive.root).canonicalFilePath();
            if (!real.isEmpty())
                namedRoots.insert(real);
        } else {
            systemLetters.insert(QDir::cleanPath(drive.root), drive.letter);
        }
    }

    QList<DriveTable::Drive> assigned;
    QList<const Volume *> fresh;
    QSet<QString> seen;
    for (const Volume &volume : volumes) {
        const QString root = QDir::cleanPath(volume.root);
        if (root.isEmpty() || namedRoots.contains(root) || seen.contains(root))
            continue;
        seen.insert(root);
        const auto kept = systemLetters.constFind(root);
        if (kept != systemLetters.constEnd() && !taken.contains(*kept)) {
            taken.insert(*kept);
            assigned.append({*kept, root, volume.type, volume.label, DriveOrigin::System});
        } else {
            fresh.append(&volume);
        }
    }

    std::stable_partition(fresh.begin(), fresh.end(),
                          [](const Volume *volume) { return volume->type == DriveType::Removable; });
    char16_t next = u'D';
    for (const Volume *volume : fresh) {
        while (next <= u'Z' && taken.contains(QChar(next)))
            ++next;
        if (next > u'Z')
            break; // out of letters: the rest waits until one comes free
        taken.insert(QChar(next));
        assigned.append({QChar(next), QDir::cleanPath(volume->root), volume->type, volume->label, DriveOrigin::System});
    }
    table.replaceSystemDrives(assigned);
}

namespace {

// The folder of a letter when it can be measured: it exists, and a system drive's volume is
// still mounted there (an unmounted card would otherwise report the disk below its folder).
QString ReachableRoot(QChar letter)
{
    const QChar upper = letter.toUpper();
    if (upper < u'A' || upper > u'Z')
        return {};
    const DriveTable &table = DriveTable::Instance();
    const QString root = table.root(upper);
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return {};
    const std::optional<DriveTable::Drive> drive = table.drive(upper);
    if (drive && drive->origin == DriveOrigin::System && WithoutTrailingSlash(QStorageInfo(root).rootPath()) != root)
        return {};
    return root;
}

} // namespace

namespace {

// One figure of the volume behind a letter; -1 when it cannot be measured.
qint64 DriveBytes(QChar letter, qint64 (QStorageInfo::*figure)() const)
{
    const QString root = ReachableRoot(letter);
    if (root.isEmpty())
        return -1;
    const QStorageInfo info(root);
    return info.isValid() && info.isReady() ? (info.*figure)() : -1;
}

} // namespace

qint64 DriveFreeBytes(QChar letter)
{
    return DriveBytes(letter, &QStorageInfo::bytesAvailable);
}

qint64 DriveTotalBytes(QChar letter)
{
    return DriveBytes(letter, &QStorageInfo::bytesTotal);
}

bool DriveIsReachable(QChar letter)
{
    return !ReachableRoot(letter).isEmpty();
}
