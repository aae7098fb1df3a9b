// Drive letters for mounted volumes, how mounts are judged, and the space of a drive.

#include "common/TestRegistry.h"

#include "platform/DriveTable.h"
#include "platform/SystemVolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// "R /media/a": a volume by type letter (Removable, Fixed, Network, Cd-rom, raM) and folder.
QList<Volume> Volumes(const QStringList &lines)
{
    // Any letter not in this table gives DriveType::Unknown. line.mid(2) skips the letter and its
    // space: "R /media/a" becomes root "/media/a" with type Removable, and the middle field is
    // left empty.
    static const QHash<QChar, DriveType> types{{u'R', DriveType::Removable},
                                               {u'F', DriveType::Fixed},
                                               {u'N', DriveType::Network},
                                               {u'C', DriveType::CdRom},
                                               {u'M', DriveType::Ram}};
    QList<Volume> volumes;
    for (const QString &line : lines)
        volumes.append({line.mid(2), QString(), types.value(line.at(0), DriveType::Unknown)});
    return volumes;
}

// The table as "D=/media/a E*=/card": every drive by letter, named drives marked with *.
QString Layout()
{
    // The expected layouts list drives from D upwards, so they rely on drives() returning the
    // table in letter order.
    QStringList parts;
    for (const DriveTable::Drive &drive : DriveTable::Instance().drives()) {
        parts.append(QString(drive.letter) + (drive.origin == DriveOrigin::Named ? "*=" : "=") + drive.root);
    }
    return parts.join(u' ');
}

// Each entry is "letter=folder", e.g. "E=/card" sets E to /card; drives set this way show up with
// * in Layout().
void Name(const QStringList &named)
{
    for (const QString &entry : named)
        DriveTable::Instance().setDrive(entry.at(0), entry.mid(2));
}

// A stand-in for the kernel's device tree: disks and partitions under devices/, linked from
// class/block/ as the kernel links them.
class FakeSysfs
{
public:
    // Each disk folder holds a removable flag of "0" or "1", and memory cards also get a
    // device/type file. sdb sits under a USB path yet has removable 0, while sdc sits on ATA with
    // removable 1, so typesVolumes can tell a judgement by bus from one by flag.
    FakeSysfs()
    {
        addDisk("pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb", "0", {"sdb1"});
        addDisk("pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda", "0", {"sda1", "sda2"});
        addDisk("pci0000:00/0000:00:17.0/ata2/host1/target1:0:0/1:0:0:0/block/sdc", "1", {"sdc1"});
        addDisk("platform/soc/fe340000.mmc/mmc_host/mmc0/mmc0:aaaa/block/mmcblk0", "0", {"mmcblk0p1"}, "SD");
        addDisk("platform/soc/fe330000.mmc/mmc_host/mmc1/mmc1:0001/block/mmcblk1", "0", {"mmcblk1p2"}, "MMC");
        // The NVMe disk has no partition folders under its own, unlike the other disks, yet its
        // partition is still linked from class/block.
        addDisk("pci0000:00/0000:00:1d.0/0000:3d:00.0/nvme/nvme0/nvme0n1", "0", {"nvme0n1p2"});
        // A mapped device with no partitions and no physical bus in its path.
        addDisk("virtual/block/dm-0", "0", {});
    }
    QString path() const { return dir_.path(); }

private:
    // class/block gets one link per disk, named by the last part of its path, e.g. "sdb", and one
    // per partition. Each partition folder is marked by a partition file containing "1".
    void addDisk(const QString &devicePath, const QByteArray &removable, const QStringList &partitions,
                 const QByteArray &cardType = {})
    {
        const QString disk = dir_.path() + "/devices/" + devicePath;
        QVERIFY(QDir().mkpath(disk));
        write(disk + "/removable", removable);
        if (!cardType.isEmpty()) {
            QVERIFY(QDir().mkpath(disk + "/device"));
            write(disk + "/device/type", cardType);
        }
        QVERIFY(QDir().mkpath(dir_.path() + "/class/block"));
        link(devicePath, QFileInfo(disk).fileName());
        for (const QString &partition : partitions) {
            QVERIFY(QDir().mkpath(disk + "/" + partition));
            write(disk + "/" + partition + "/partition", "1");
            link(devicePath + "/" + partition, partition);
        }
    }
    void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes + "\n");
    }
    void link(const QString &devicePath, const QString &name)
    {
        // The relative target "../../devices/..." resolves from class/block back to devices/, so
        // the links work wherever the temporary folder sits.
        QVERIFY(QFile::link("../../devices/" + devicePath, dir_.path() + "/class/block/" + name));
    }

    // Removing this folder on destruction takes the whole fake tree with it.
    QTemporaryDir dir_;
};

} // namespace

class SystemDrivesTest : public QObject
{
    Q_OBJECT

private slots:
    // The drive table is a process-wide singleton, so it is cleared after each test row to keep
    // drives from leaking into the next.
    void cleanup() { DriveTable::Instance().clear(); }

    // Letters start at D. Removable volumes come first in mount order, then the rest in mount
    // order: /media/a and /media/b get D and E, then / gets F. A named folder with a trailing
    // separator still matches its volume, which then gets no second letter.
    void assignsLetters_data()
    {
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<QStringList>("volumes");
        QTest::addColumn<QString>("layout");
        const QStringList mounted{"F /", "R /media/a", "N /net/share", "R /media/b", "C /media/cd", "M /tmp"};
        QTest::newRow("removable first, then mount order")
            << QStringList() << mounted << "D=/media/a E=/media/b F=/ G=/net/share H=/media/cd I=/tmp";
        QTest::newRow("named letters and folders are left alone")
            << QStringList{"E=/media/b/", "G=/home/ann/card"} << mounted
            << "D=/media/a E*=/media/b F=/ G*=/home/ann/card H=/net/share I=/media/cd J=/tmp";
        QTest::newRow("a folder listed twice gets one letter")
            << QStringList() << QStringList{"R /media/a", "R /media/a/", "F /"} << "D=/media/a E=/";
        // The named folder is a link to $T/real, so that volume counts as already named and only
        // /media/x gets a letter.
        QTest::newRow("a named link to the mount point")
            << QStringList{"E=$T/link"} << QStringList{"R $T/real", "R /media/x"} << "D=/media/x E*=$T/link";
    }

    void assignsLetters()
    {
        QFETCH(QStringList, named);
        QFETCH(QStringList, volumes);
        QFETCH(QString, layout);
        QTemporaryDir dir;
        // $T is replaced by a real temporary folder because the link case needs the link and its
        // target to exist on disk.
        QVERIFY(QDir(dir.path()).mkdir("real"));
        QVERIFY(QFile::link(dir.path() + "/real", dir.path() + "/link"));
        named.replaceInStrings("$T", dir.path());
        volumes.replaceInStrings("$T", dir.path());
        Name(named);
        AssignDriveLetters(DriveTable::Instance(), Volumes(volumes));
        QCOMPARE(Layout(), layout.replace("$T", dir.path()));
    }

    // Letters given to volumes are kept across calls as long as the volume stays mounted.
    void lettersFollowMountsAndUnmounts()
    {
        DriveTable &table = DriveTable::Instance();
        Name({"E=/card"});
        AssignDriveLetters(table, Volumes({"R /media/a", "F /", "R /media/b"}));
        QCOMPARE(Layout(), "D=/media/a E*=/card F=/media/b G=/");

        // a is pulled and c plugged in: c gets the lowest free letter, the others keep theirs.
        AssignDriveLetters(table, Volumes({"F /", "R /media/b", "R /media/c"}));
        QCOMPARE(Layout(), "D=/media/c E*=/card F=/media/b G=/");

        // The user names G: the volume that had it moves to a free letter.
        table.setDrive(u'G', "/elsewhere");
        AssignDriveLetters(table, Volumes({"F /", "R /media/b", "R /media/c"}));
        QCOMPARE(Layout(), "D=/media/c E*=/card F=/media/b G*=/elsewhere H=/");

        // Every volume gone: only the named drives remain.
        AssignDriveLetters(table, {});
        QCOMPARE(Layout(), "E*=/card G*=/elsewhere");
    }

    // Thirty removable volumes but only D and F to Z free, 22 letters, so v00 to v21 get letters
    // in order and v22 to v29 wait; with the named E that makes 23 drives.
    void lettersRunOut()
    {
        DriveTable &table = DriveTable::Instance();
        Name({"E=/card"});
        QStringList mounted;
        for (int i = 0; i < 30; ++i)
            mounted.append(QString("R /media/v%1").arg(i, 2, 10, QChar(u'0')));
        AssignDriveLetters(table, Volumes(mounted));
        QCOMPARE(table.drives().size(), 23); // D and F..Z, beside the named E
        QCOMPARE(table.root(u'D'), "/media/v00");
        QCOMPARE(table.root(u'F'), "/media/v01");
        QCOMPARE(table.root(u'Z'), "/media/v21");
        // A, B and C are never handed to a volume.
        for (QChar letter : {u'A', u'B', u'C'})
            QVERIFY(!table.drive(letter));

        // A letter comes free: the first volume still waiting gets it.
        mounted.removeFirst();
        AssignDriveLetters(table, Volumes(mounted));
        QCOMPARE(table.root(u'D'), "/media/v22");
        QCOMPARE(table.root(u'F'), "/media/v01");
        QCOMPARE(table.root(u'Z'), "/media/v21");
    }

    // Mounts are left out by where they sit (/proc, /sys, /dev, /boot, /snap, /run other than
    // /run/media, container layers) or by a pseudo type such as cgroup2 anywhere. tmpfs alone is
    // not enough: /tmp is offered while /dev/shm is not. "/running" shows the check matches whole
    // path components, not bare prefixes.
    void judgesMounts_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("offered");
        QTest::newRow("system disk") << "/" << QByteArray("ext4") << true;
        QTest::newRow("container root") << "/" << QByteArray("overlay") << true;
        QTest::newRow("container layer") << "/var/lib/docker/overlay2/x/merged" << QByteArray("overlay") << false;
        QTest::newRow("home") << "/home" << QByteArray("ext4") << true;
        QTest::newRow("card under /media") << "/media/ann/CARD" << QByteArray("vfat") << true;
        QTest::newRow("card under /run/media") << "/run/media/ann/CARD" << QByteArray("vfat") << true;
        QTest::newRow("runtime folder") << "/run/user/1000" << QByteArray("tmpfs") << false;
        QTest::newRow("a name that only starts like /run") << "/running" << QByteArray("ext4") << true;
        QTest::newRow("kernel files") << "/proc" << QByteArray("proc") << false;
        QTest::newRow("control groups") << "/sys/fs/cgroup" << QByteArray("tmpfs") << false;
        QTest::newRow("shared memory") << "/dev/shm" << QByteArray("tmpfs") << false;
        QTest::newRow("boot partition") << "/boot/efi" << QByteArray("vfat") << false;
        QTest::newRow("snap package") << "/snap/core/17" << QByteArray("squashfs") << false;
        QTest::newRow("pseudo type anywhere") << "/srv/cg" << QByteArray("cgroup2") << false;
        QTest::newRow("temporary files in memory") << "/tmp" << QByteArray("tmpfs") << true;
        QTest::newRow("network share") << "/mnt/nas" << QByteArray("nfs4") << true;
    }

    void judgesMounts()
    {
        QFETCH(QString, root);
        QFETCH(QByteArray, type);
        QFETCH(bool, offered);
        QCOMPARE(IsUserVolume(root, type), offered);
    }

    // Network and memory types are decided by the type name alone. The rest are looked up through
    // the fake device tree by device name, e.g. /dev/sdb1 via class/block/sdb1. An SD card counts
    // as removable, a built-in MMC as fixed.
    void typesVolumes_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("device");
        QTest::addColumn<DriveType>("expected");
        QTest::newRow("USB stick partition") << QByteArray("vfat") << QByteArray("/dev/sdb1") << DriveType::Removable;
        QTest::newRow("USB disk without partitions")
            << QByteArray("fuseblk") << QByteArray("/dev/sdb") << DriveType::Removable;
        QTest::newRow("SATA disk") << QByteArray("ext4") << QByteArray("/dev/sda2") << DriveType::Fixed;
        QTest::newRow("disk the kernel calls removable")
            << QByteArray("vfat") << QByteArray("/dev/sdc1") << DriveType::Removable;
        QTest::newRow("SD card slot") << QByteArray("vfat") << QByteArray("/dev/mmcblk0p1") << DriveType::Removable;
        QTest::newRow("built-in eMMC") << QByteArray("ext4") << QByteArray("/dev/mmcblk1p2") << DriveType::Fixed;
        QTest::newRow("NVMe disk") << QByteArray("ext4") << QByteArray("/dev/nvme0n1p2") << DriveType::Fixed;
        QTest::newRow("device mapper") << QByteArray("ext4") << QByteArray("/dev/dm-0") << DriveType::Fixed;
        QTest::newRow("disc image") << QByteArray("iso9660") << QByteArray("/dev/loop0") << DriveType::CdRom;
        QTest::newRow("optical drive") << QByteArray("auto") << QByteArray("/dev/sr0") << DriveType::CdRom;
        QTest::newRow("NFS") << QByteArray("nfs4") << QByteArray("nas:/export") << DriveType::Network;
        QTest::newRow("Samba") << QByteArray("cifs") << QByteArray("//nas/music") << DriveType::Network;
        QTest::newRow("SSH") << QByteArray("fuse.sshfs") << QByteArray("ann@host:") << DriveType::Network;
        QTest::newRow("memory") << QByteArray("tmpfs") << QByteArray("tmpfs") << DriveType::Ram;
        QTest::newRow("container root") << QByteArray("overlay") << QByteArray("overlay") << DriveType::Fixed;
    }

    void typesVolumes()
    {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, device);
        QFETCH(DriveType, expected);
        FakeSysfs sys;
        // The fake tree's path is passed in, so the answers do not depend on the host's hardware.
        QCOMPARE(VolumeType(type, device, sys.path()), expected);
    }

    // Runs against the real host mounts, so it checks only rules that hold on any machine.
    void mountedVolumesAreFolders()
    {
        const QList<Volume> volumes = MountedVolumes();
        QSet<QString> roots;
        for (const Volume &volume : volumes) {
            QVERIFY2(QFileInfo(volume.root).isDir(), qPrintable(volume.root));
            QVERIFY2(!roots.contains(volume.root), qPrintable(volume.root));
            roots.insert(volume.root);
            for (const char *hidden : {"/proc", "/sys", "/dev"})
                QVERIFY2(!volume.root.startsWith(QString(hidden) + "/") && volume.root != hidden,
                         qPrintable(volume.root));
        }
        // Whatever else is mounted, the file system root must be among the volumes offered.
        QVERIFY(roots.contains(QStorageInfo::root().rootPath()));
    }

    void driveSpace()
    {
        DriveTable &table = DriveTable::Instance();
        // An unassigned letter and a character that is no letter both give -1 for sizes and count
        // as unreachable.
        for (QChar letter : {u'Q', u'1'}) {
            QCOMPARE(DriveFreeBytes(letter), -1);
            QCOMPARE(DriveTotalBytes(letter), -1);
            QVERIFY(!DriveIsReachable(letter));
        }

        // Held in a unique_ptr so the folder can be deleted part-way through the test while E
        // still points at it.
        auto card = std::make_unique<QTemporaryDir>();
        table.setDrive(u'E', card->path());
        QVERIFY(DriveIsReachable(u'E'));
        QVERIFY(DriveFreeBytes(u'E') > 0);
        QVERIFY(DriveTotalBytes(u'E') >= DriveFreeBytes(u'E'));
        QVERIFY(DriveTotalBytes(u'C') > 0); // the work folder

        // E stays in the table with its old folder, so every query falls back to unreachable and
        // -1.
        card.reset(); // the folder is gone
        QVERIFY(!DriveIsReachable(u'E'));
        QCOMPARE(DriveFreeBytes(u'E'), -1);
        QCOMPARE(DriveTotalBytes(u'E'), -1);
    }

    void systemDriveMustStillBeMounted()
    {
        // A system drive whose folder is no longer a mount point is not measured: the numbers
        // would be those of the disk below the empty folder.
        QTemporaryDir leftOver;
        const QString root = QStorageInfo::root().rootPath();
        // The leftover folder is removable and so takes D ahead of the root, which takes E.
        AssignDriveLetters(DriveTable::Instance(), Volumes({"R " + leftOver.path(), "F " + root}));
        QCOMPARE(Layout(), "D=" + leftOver.path() + " E=" + root);
        QVERIFY(!DriveIsReachable(u'D'));
        QCOMPARE(DriveFreeBytes(u'D'), -1);
        QVERIFY(DriveIsReachable(u'E'));
        QVERIFY(DriveTotalBytes(u'E') > 0);
        // The same folder named by the user is any folder, and is measured.
        DriveTable::Instance().setDrive(u'D', leftOver.path());
        QVERIFY(DriveIsReachable(u'D'));
        QVERIFY(DriveFreeBytes(u'D') > 0);
    }
};

BRINDLE_TEST(SystemDrivesTest)
#include "SystemDrivesTest.moc"
