/*
 * Sets up and tears down an exFAT image for tests. The constructor goes through a fixed chain:
 * find tools, make the image, format it, attach a loop device, start the FUSE daemon and wait for
 * the mount. Any failing step sets reason_ and returns with mounted_ false. unmount undoes
 * whatever was done, and it can be called more than once: the destructor calls it again after
 * unmountAndCheck.
 */
#include "ExfatFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// These folders hold system tools that may be missing from the PATH of the user running the tests.
const QStringList kSystemFolders = {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin"),
                                    QStringLiteral("/bin")};

// The PATH is tried first. Only when nothing is found there are the system folders searched.
QString Tool(const QString &name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    return onPath.isEmpty() ? QStandardPaths::findExecutable(name, kSystemFolders) : onPath;
}

// Whether a file system is mounted on `folder` (its line in /proc/mounts).
bool IsMountPoint(const QString &folder)
{
    QFile mounts(QStringLiteral("/proc/mounts"));
    if (!mounts.open(QIODevice::ReadOnly))
        return false;
    // The folder is matched as a whole field between spaces, so a mount on a longer path that
    // starts with it does not count.
    const QByteArray wanted = ' ' + QFile::encodeName(folder) + ' ';
    for (const QByteArray &line : mounts.readAll().split('\n')) {
        if (line.contains(wanted))
            return true;
    }
    return false;
}

} // namespace

int ExfatFixture::Run(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A program that does not start within 10 s or end within 60 s is killed and reported as -1.
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        return -1;
    }
    if (output)
        *output = QString::fromLocal8Bit(process.readAll()).trimmed();
    // A crash is reported as -1 rather than as an exit code.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

ExfatFixture::ExfatFixture(int megabytes)
{
#ifndef Q_OS_LINUX
    reason_ = QStringLiteral("exFAT through FUSE on a loop device is set up on Linux only");
    return;
#else
    if (::geteuid() != 0) {
        reason_ = QStringLiteral("mounting an exFAT image needs root");
        return;
    }
    const QString mkfs = Tool(QStringLiteral("mkfs.exfat"));
    const QString losetup = Tool(QStringLiteral("losetup"));
    const QString mount = Tool(QStringLiteral("mount.exfat-fuse"));
    if (mkfs.isEmpty() || losetup.isEmpty() || mount.isEmpty() || Tool(QStringLiteral("fusermount")).isEmpty()) {
        reason_ = QStringLiteral("mkfs.exfat, losetup, mount.exfat-fuse or fusermount is missing "
                                 "(packages exfatprogs, exfat-fuse; scripts/setup installs them)");
        return;
    }
    if (!QFile::exists(QStringLiteral("/dev/fuse"))) {
        reason_ = QStringLiteral("no /dev/fuse");
        return;
    }
    if (!dir_.isValid()) {
        reason_ = QStringLiteral("no temporary folder");
        return;
    }
    image_ = dir_.filePath(QStringLiteral("card.img"));
    QFile image(image_);
    // The image has megabytes × 2^20 bytes: 64 gives 67108864.
    if (!image.open(QIODevice::WriteOnly) || !image.resize(qint64(megabytes) << 20)) {
        reason_ = QStringLiteral("the image file could not be made");
        return;
    }
    image.close();
    QString output;
    if (Run(mkfs, {QStringLiteral("-L"), QStringLiteral("CARD"), image_}, &output) != 0) {
        reason_ = QStringLiteral("mkfs.exfat failed: ") + output;
        return;
    }
    // "-f --show" takes the first free loop device and prints its name, which must be a /dev path.
    if (Run(losetup, {QStringLiteral("-f"), QStringLiteral("--show"), image_}, &output) != 0 ||
        !output.startsWith(QLatin1String("/dev/"))) {
        reason_ = QStringLiteral("no loop device: ") + output;
        return;
    }
    loop_ = output;
    QDir().mkpath(path());
    // "-d" keeps the daemon in the foreground (its debug output goes nowhere).
    daemon_ = std::make_unique<QProcess>();
    daemon_->setStandardOutputFile(QProcess::nullDevice());
    daemon_->setStandardErrorFile(QProcess::nullDevice());
    daemon_->start(mount, {QStringLiteral("-d"), loop_, path()});
    // Waits up to 100 × 100 ms for the mount to appear, and stops sooner if the daemon ends.
    for (int attempt = 0; attempt < 100 && daemon_->state() != QProcess::NotRunning && !IsMountPoint(path()); ++attempt)
        daemon_->waitForFinished(100);
    if (!IsMountPoint(path())) {
        reason_ = QStringLiteral("mount.exfat-fuse did not mount the image");
        // Releases the loop device and the daemon already set up.
        unmount();
        return;
    }
    mounted_ = true;
#endif
}

ExfatFixture::~ExfatFixture()
{
    unmount();
}

QString ExfatFixture::path() const
{
    return dir_.filePath(QStringLiteral("mnt"));
}

void ExfatFixture::unmount()
{
    // The mount itself is also checked, so a mount is undone even when the constructor never
    // reached mounted_.
    if (mounted_ || IsMountPoint(path())) {
        // A file the test still has open keeps the mount busy for a moment.
        for (int attempt = 0; attempt < 50 && IsMountPoint(path()); ++attempt) {
            Run(Tool(QStringLiteral("fusermount")), {QStringLiteral("-u"), path()});
            if (IsMountPoint(path()))
                QThread::msleep(100);
        }
        if (IsMountPoint(path()))
            Run(Tool(QStringLiteral("fusermount")), {QStringLiteral("-u"), QStringLiteral("-z"), path()});
    }
    mounted_ = false;
    if (daemon_) {
        // The daemon writes what it still holds and ends once the file system is unmounted.
        if (!daemon_->waitForFinished(20000)) {
            daemon_->terminate();
            daemon_->waitForFinished(5000);
        }
        daemon_.reset();
    }
    if (!loop_.isEmpty()) {
        // The FUSE daemon lets the device go a moment after the unmount.
        for (int attempt = 0; attempt < 50; ++attempt) {
            // Detaching is retried up to 50 times, 100 ms apart, until losetup succeeds.
            if (Run(Tool(QStringLiteral("losetup")), {QStringLiteral("-d"), loop_}) == 0)
                break;
            QThread::msleep(100);
        }
        // Clearing loop_ makes a later call skip this step.
        loop_.clear();
    }
}

bool ExfatFixture::unmountAndCheck(QString *report)
{
    unmount();
    QString output;
    // "-n" checks without repairing. If fsck.exfat cannot be found, Run gives -1, so the image
    // counts as not clean.
    const int code = Run(Tool(QStringLiteral("fsck.exfat")), {QStringLiteral("-n"), image_}, &output);
    if (report)
        *report = output;
    return code == 0;
}
